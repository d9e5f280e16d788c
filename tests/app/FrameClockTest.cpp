/*
 * Checks how the frame clock turns time points into frame lengths, using made-up times so that no
 * test waits.
 */
#include "app/FrameClock.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(FrameClockTest, AdvancesByTheWallClockUpToTheCap) {
    Quabb::FrameClock clock(1.0f / 60.0f);
    const Quabb::FrameClock::TimePoint start{};
    // The first tick has no predecessor to measure from, so it returns the frame time given to the
    // constructor.
    EXPECT_FLOAT_EQ(clock.Tick(start), 1.0f / 60.0f);
    struct Case {
        int afterMs;
        float expected;
    };
    // A loaded machine's 50 ms frame is 50 ms of game; a two-second stall is one capped frame.
    const Case cases[] = {{16, 0.016f}, {50, 0.05f}, {2000, Quabb::FrameClock::kMaxFrameTime}, {0, 0.0f}};
    Quabb::FrameClock::TimePoint now = start;
    for (const Case& each : cases) {
        // Gaps add up on one clock: the ticks fall at 16, 66, 2066 and again 2066 ms.
        now += milliseconds(each.afterMs);
        EXPECT_NEAR(clock.Tick(now), each.expected, 1e-6f) << each.afterMs << " ms";
    }
}

TEST(FrameClockTest, ATimeBeforeThePreviousTickAdvancesNothing) {
    Quabb::FrameClock clock(1.0f / 60.0f);
    const Quabb::FrameClock::TimePoint start = Quabb::FrameClock::TimePoint{} + milliseconds(100);
    clock.Tick(start);
    // The difference is -10 ms, which must come out as 0.
    EXPECT_EQ(clock.Tick(start - milliseconds(10)), 0.0f);
}

} // namespace
