#include "ExternalShared/collections/math/SampleSegment.h"

#include "Engine/core/Math.h"
#include "ExternalShared/collections/Exceptions.h"

#include <algorithm>

namespace Vexo::Helpers {

SampleSegment FindSampleSegment(int count, float t) {
    if (count < 2) throw IndexOutOfRangeException();
    const float clamped = Engine::Math::Clamp01(t);
    const int i = Engine::Math::FloorToInt(clamped * (static_cast<float>(count) - 1.0f));
    const int b = std::min(count - 2, i);
    return {b, clamped * static_cast<float>(count - 1) - static_cast<float>(b)};
}

} // namespace Vexo::Helpers
