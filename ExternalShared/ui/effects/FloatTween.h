#pragma once

#include "ExternalShared/ui/effects/ValueTween.h"

struct FloatTweenRules {
    using Value = float;
    static constexpr float kEnd = 0.0001f;
    static float Shown(float difference) { return difference; }
    static float Minus(float a, float b) { return a - b; }
};

// A float shown on screen that eases towards its target.
class FloatTween : public ValueTween<FloatTween, FloatTweenRules> {};
