#pragma once

#include "Engine/core/Color.h"

#include <span>

namespace Vexo::Helpers {

class ColorHelper {
public:
    // The colour at t (clamped to 0..1) of a gradient whose n stops lie evenly at k / (n - 1);
    // t = 1 gives the last stop exactly. Fewer than two stops: IndexOutOfRangeError.
    static Engine::Color Lerp(std::span<const Engine::Color> colors, float t);
};

} // namespace Vexo::Helpers
