/*
 * Turns successive clock readings into frame steps: a preset first step, then the elapsed time,
 * clamped.
 */
#include "app/FrameClock.h"

#include <algorithm>

namespace Quabb {

float FrameClock::Tick(TimePoint now) {
    if (!last_) {
        last_ = now;
        return firstFrame_;
    }
    const float elapsed = std::chrono::duration<float>(now - *last_).count();
    last_ = now;
    return std::clamp(elapsed, 0.0f, kMaxFrameTime);
}

} // namespace Quabb
