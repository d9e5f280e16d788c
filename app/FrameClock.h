#pragma once

#include <chrono>
#include <optional>

namespace Quabb {

// How much game time a window frame advances: the wall time since the previous frame, so a
// loaded machine drops frames instead of playing in slow motion. Capped, so that a stall (a
// dragged window, a debugger, a suspended laptop) does not make the game leap.
class FrameClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // At most six fixed steps of 1/64 s in one frame.
    static constexpr float kMaxFrameTime = 0.1f;

    // `firstFrame` is what the first tick answers, having no previous frame to measure from.
    explicit FrameClock(float firstFrame) : firstFrame_(firstFrame) {}

    // The time since the previous tick, between 0 and the cap.
    float Tick(TimePoint now);

private:
    float firstFrame_;
    std::optional<TimePoint> last_;
};

} // namespace Quabb
