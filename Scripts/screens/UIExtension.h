#pragma once

#include "Scripts/effects/GradientColor.h"
#include "Scripts/screens/UIGradient.h"

namespace Quabb::UI::UIExtension {

// Copies a gradient's two colours into the effect; the graphic is not asked to rebuild.
inline void ApplyGradient(const GradientColor& color, UIGradient& gradient) {
    gradient.m_color1 = color.StartColor;
    gradient.m_color2 = color.EndColor;
}

} // namespace Quabb::UI::UIExtension
