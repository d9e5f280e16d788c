/*
 * Blends two neighbouring stops channel by channel, alpha included: FindSampleSegment turns t into
 * the lower stop's index and a fraction, and a fraction of 0.25 between reds 0 and 1 gives 0.25.
 */
#include "ExternalShared/collections/color/ColorHelper.h"

#include "ExternalShared/collections/math/SampleSegment.h"

namespace Vexo::Helpers {

Engine::Color ColorHelper::Lerp(std::span<const Engine::Color> colors, float t) {
    const SampleSegment at = FindSampleSegment(static_cast<int>(colors.size()), t);
    const float f = at.fraction;
    const Engine::Color& a = colors[at.index];
    const Engine::Color& b = colors[at.index + 1];
    return Engine::Color(a.r + f * (b.r - a.r), a.g + f * (b.g - a.g), a.b + f * (b.b - a.b),
                         a.a + f * (b.a - a.a));
}

} // namespace Vexo::Helpers
