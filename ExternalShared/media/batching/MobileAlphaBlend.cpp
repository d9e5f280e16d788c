#include "ExternalShared/media/batching/MobileAlphaBlend.h"

#include "Engine/render/Shader.h"

namespace Vexo::MobileAlphaBlend {
namespace {

Engine::Color32 TexelOver(const Engine::PassContext&, const Engine::PixelInput& pixel) {
    using Engine::PixelMath::BlendOver;
    using Engine::PixelMath::Modulate;
    return BlendOver(Modulate(pixel.texel, pixel.tint), pixel.destination);
}

} // namespace

void Register() {
    static const bool registered = [] {
        // The same arithmetic as the engine's blend pass, so the drawing layer may run its loop.
        Engine::Shader::Register(ShaderName, {{&TexelOver, Engine::PassKind::AlphaBlend}});
        return true;
    }();
    (void)registered;
}

} // namespace Vexo::MobileAlphaBlend
