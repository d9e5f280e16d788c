/*
 * Maps a clamped position to a sample pair: with five samples, t = 1 floors to 4, is capped to 3
 * and leaves fraction 4 - 3 = 1.
 */
#include "ExternalShared/collections/math/SampleSegment.h"

#include "Engine/core/Math.h"
#include "ExternalShared/collections/Errors.h"

#include <algorithm>

namespace Vexo::Helpers {

SampleSegment FindSampleSegment(int count, float t) {
    if (count < 2) throw IndexOutOfRangeError();
    const float clamped = Engine::Math::ClampUnit(t);
    const int i = Engine::Math::FloorInt(clamped * (static_cast<float>(count) - 1.0f));
    const int b = std::min(count - 2, i);
    return {b, clamped * static_cast<float>(count - 1) - static_cast<float>(b)};
}

} // namespace Vexo::Helpers
