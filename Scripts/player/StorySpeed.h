#pragma once

#include <algorithm>

namespace Quabb {

// The running speed of story map `level` out of `mapCount` maps with the difficulty balancer
// 0..100: 3 on the first map rising to 5 on the last, a balancer of 0 taking 30 percent of the
// rise. The divisor is at least 1, so one map or an empty manifest still gives a speed.
inline float StorySpeed(int mapCount, int level, int balancer) {
    const float divisor = static_cast<float>(std::max(1, std::min(100, mapCount - 1)));
    const float reduction = static_cast<float>(balancer) / 100.0f * 0.3f + 0.7f;
    return (2.0f / divisor) * static_cast<float>(level) * reduction + 3.0f;
}

} // namespace Quabb
