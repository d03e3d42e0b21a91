// FrameTimer on a scripted clock: sleeps to each frame, measures lateness, never catches up.
#include <gtest/gtest.h>

#include "shell/frame_timer.hpp"

using namespace stormrend_oathfall_pc;
using namespace std::chrono_literals;

TEST(FrameTimer, PacesFramesAndDropsMissedOnes) {
    Instant now{};
    std::vector<Instant> sleeps;
    TimerClock clock{[&] { return now; }, [&](Instant until) {
                         sleeps.push_back(until);
                         now = until + 1ms;  // every sleep overshoots by a millisecond
                     }};
    FrameTimer timer(40, clock);
    EXPECT_EQ(timer.next, Instant{} + 40ms);

    EXPECT_EQ(timer.wait(), 1u);  // slept to 40, woke at 41
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], Instant{} + 40ms);
    EXPECT_EQ(timer.next, Instant{} + 80ms);  // from the schedule, not from the late wake-up

    now = Instant{} + 95ms;  // a frame that ran long: no sleep, 15 ms late
    EXPECT_EQ(timer.wait(), 15u);
    EXPECT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(timer.next, Instant{} + 120ms);

    now = Instant{} + 300ms;  // a long stall: one frame, then the schedule restarts from now
    EXPECT_EQ(timer.wait(), 180u);
    EXPECT_EQ(timer.next, Instant{} + 340ms);

    EXPECT_EQ(timer.wait(), 1u);
    EXPECT_EQ(timer.frames, 4u);
    EXPECT_EQ(timer.max_late_ms, 180u);
}
