#pragma once

#include "ExternalShared/ui/effects/ValueTween.h"

#include <cmath>

struct IntTweenRules {
    using Value = int;
    static constexpr float kEnd = 1.0f;
    // Rounded away from zero, so the shown count never passes the target.
    static int Shown(float difference) {
        const float rounded = difference > 0.0f ? std::ceil(difference) : std::floor(difference);
        return static_cast<int>(std::clamp(rounded, -2147483520.0f, 2147483520.0f));
    }
};

// A count shown on screen that eases towards its target.
class IntTween : public ValueTween<IntTween, IntTweenRules> {};
