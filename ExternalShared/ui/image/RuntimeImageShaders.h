#pragma once

namespace Vexo::UI::RuntimeImageShaders {

// The two default shaders of runtime images: the first for masked, stencilled or filled
// images, the second for all others.
inline constexpr const char* Premultiplied = "UI/Default-Premultiplied";
inline constexpr const char* PremultipliedFast = "UI/Default-PremultipliedFast";

// Puts both into the drawing layer's catalogue once. Pictures and the atlas hold straight
// alpha here, so both blend the texel times the vertex colour over the target as the engine's
// blend pass does (and may take its fast loop).
void Register();

} // namespace Vexo::UI::RuntimeImageShaders
