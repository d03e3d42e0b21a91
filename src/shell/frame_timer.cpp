/*
 * Keeps a steady schedule by moving the due instant on by whole periods, not from the moment of
 * waking, so a small delay in one frame does not shift the later ones.
 */
#include "shell/frame_timer.hpp"

#include <algorithm>
#include <thread>

namespace stormrend_oathfall_pc {

TimerClock system_timer_clock() {
    return {[] { return MonoClock::now(); }, [](Instant until) { std::this_thread::sleep_until(until); }};
}

FrameTimer::FrameTimer(std::uint32_t period_ms, TimerClock clock)
    : next(clock.now() + std::chrono::milliseconds(period_ms)), period(period_ms), clock_(std::move(clock)) {}

std::uint32_t FrameTimer::wait() {
    if (clock_.now() < next) clock_.sleep_until(next);
    const Instant woke = clock_.now();
    const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(woke - next).count();
    const auto lateness = static_cast<std::uint32_t>(std::max<std::int64_t>(late, 0));
    max_late_ms = std::max(max_late_ms, lateness);
    next += period;
    const Instant now = clock_.now();
    // With a 40 ms period and a wake 90 ms late, next would lie 50 ms in the past; it becomes now
    // + 40 ms instead.
    if (now >= next) next = now + period;
    frames += 1;
    return lateness;
}

}  // namespace stormrend_oathfall_pc
