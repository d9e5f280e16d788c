#pragma once

namespace Vexo::MobileAlphaBlend {

inline constexpr const char* ShaderName = "Mobile/AlphaBlend";

// The unlit alpha-blended shader of baked sprite groups: the main texture (the group's atlas)
// times the vertex colour, blended over. Puts it into the drawing layer's catalogue once.
void Register();

} // namespace Vexo::MobileAlphaBlend
