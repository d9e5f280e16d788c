/*
 * Registers two shader names, each with the alpha-blend shader's first pass; the function-local
 * static runs the registration once, so repeated calls do nothing.
 */
#include "ExternalShared/ui/image/RuntimeImageShaders.h"

#include "Engine/render/Shader.h"

namespace Vexo::UI::RuntimeImageShaders {

void Register() {
    static const bool registered = [] {
        const Engine::Shader* blend = Engine::Shader::Find(Engine::Shader::kAlphaBlend);
        const Engine::ShaderPass pass = blend->Pass(0);
        Engine::Shader::Register(Premultiplied, {pass});
        Engine::Shader::Register(PremultipliedFast, {pass});
        return true;
    }();
    (void)registered;
}

} // namespace Vexo::UI::RuntimeImageShaders
