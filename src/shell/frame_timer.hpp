// A fixed-period frame timer for the windowless real-time replay: waits for each frame's
// instant and remembers how late it woke.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "shell/window.hpp"

namespace stormrend_oathfall_pc {

// The clock the timer reads and sleeps on; tests give it a scripted one.
struct TimerClock {
    std::function<Instant()> now;
    std::function<void(Instant)> sleep_until;
};
TimerClock system_timer_clock();

struct FrameTimer {
    Instant next;
    std::chrono::milliseconds period;
    std::uint32_t frames = 0;       // waits so far
    std::uint32_t max_late_ms = 0;  // largest lateness seen

    explicit FrameTimer(std::uint32_t period_ms, TimerClock clock = system_timer_clock());

    // Sleeps until the frame's instant when it is still ahead; returns how many whole
    // milliseconds late the frame is. A frame that is already past its successor's instant
    // restarts the schedule from now instead of hurrying to catch up.
    std::uint32_t wait();

private:
    TimerClock clock_;
};

}  // namespace stormrend_oathfall_pc
