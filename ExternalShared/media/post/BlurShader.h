#pragma once

#include <string_view>

// The backdrop blur, a software shader of three passes: 0 copies the source into a smaller
// target (four taps, so nothing is skipped), 1 and 2 blur across and up, seven taps spaced
// by the material's "_Parameter" x (across) and -y (up) in source texels.
namespace BlurShader {

constexpr std::string_view kName = "Vexo/PostEffectBlur";

// Registers the shader (again replaces it); safe to call more than once.
void Register();

} // namespace BlurShader
