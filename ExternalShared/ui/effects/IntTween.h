#pragma once

#include "ExternalShared/ui/effects/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

struct IntTweenRules {
    using Value = int;
    static constexpr float kEnd = 1.0f;
    // Rounded away from zero, so the shown count never passes the target.
    static int Shown(float difference) {
        const float rounded = difference > 0.0f ? std::ceil(difference) : std::floor(difference);
        return static_cast<int>(std::clamp(rounded, -2147483520.0f, 2147483520.0f));
    }
    // Targets near the ends of the int range would overflow a plain subtraction.
    static int Minus(int a, int b) {
        const long long result = static_cast<long long>(a) - b;
        return static_cast<int>(std::clamp<long long>(result, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }
};

// A count shown on screen that eases towards its target.
class IntTween : public ValueTween<IntTween, IntTweenRules> {};
