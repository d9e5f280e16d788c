/*
 * Keeps the process-wide table of shaders by name and defines the two built-in pixel programs.
 * Register checks and repairs a pass list before storing it; Find looks a name up, and Pass then
 * picks the pass to run. Shaders handed out stay alive as long as the table does.
 */
#include "Engine/render/Shader.h"

#include "Engine/core/Log.h"
#include "Engine/render/Texture.h"

#include <map>
#include <memory>

namespace Engine {

namespace {
// An opaque white texel with tint alpha 128 has source alpha 128; over opaque black it writes red
// 128 and alpha 128 + 127 = 255.
Color32 AlphaBlendProgram(const PassContext&, const PixelInput& pixel) {
    return PixelMath::BlendOver(PixelMath::Modulate(pixel.texel, pixel.tint), pixel.destination);
}

Color32 CopyProgram(const PassContext&, const PixelInput& pixel) {
    return PixelMath::Modulate(pixel.texel, pixel.tint);
}

struct Catalogue {
    // Boxed so a pointer handed out stays valid while others are added; a replaced shader is
    // kept too, since materials may still point at it.
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> byName;
    std::vector<std::unique_ptr<Shader>> replaced;

    Catalogue() {
        Add(std::string(Shader::kAlphaBlend), {{&AlphaBlendProgram, PassKind::AlphaBlend}},
            Shader::kQueueTransparent);
        Add(std::string(Shader::kCopy), {{&CopyProgram, PassKind::Copy}}, Shader::kQueueOpaque);
    }

    const Shader* Add(std::string name, std::vector<ShaderPass> passes, int queue) {
        // The name is copied here, not moved, because the lookup and the insertion below still
        // need it.
        auto shader = std::make_unique<Shader>(name, std::move(passes), queue);
        const Shader* result = shader.get();
        auto it = byName.find(name);
        if (it != byName.end()) {
            // The old shader must leave the slot before the new one is assigned, or the assignment
            // would destroy it.
            replaced.push_back(std::move(it->second));
            it->second = std::move(shader);
        } else {
            byName.emplace(std::move(name), std::move(shader));
        }
        return result;
    }
};

Catalogue& Shaders() {
    // Built on first use, so the built-in shaders are present before the first Register or Find.
    static Catalogue catalogue;
    return catalogue;
}

const ShaderPass kNoPass{&CopyProgram, PassKind::Copy};
} // namespace

Color32 PassContext::Sample(Vector2 uv) const {
    return source ? source->Sample(uv.x, uv.y) : Color32{255, 255, 255, 255};
}

const Shader* Shader::Register(std::string name, std::vector<ShaderPass> passes, int renderQueue) {
    if (passes.empty() || passes.front().program == nullptr) {
        Log::Error("shader \"" + name + "\" needs at least one pass with a program");
        return nullptr;
    }
    // Passes without a program take over the first pass, kind included: {A, none, B} becomes {A,
    // A, B}. No registered pass is then left with a null program.
    for (ShaderPass& pass : passes) {
        if (pass.program == nullptr) pass = passes.front();
    }
    return Shaders().Add(std::move(name), std::move(passes), renderQueue);
}

const Shader* Shader::Find(std::string_view name) {
    Catalogue& catalogue = Shaders();
    auto it = catalogue.byName.find(name);
    if (it == catalogue.byName.end()) {
        Log::Warning("no shader named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return it->second.get();
}

const ShaderPass& Shader::Pass(int index) const {
    // A directly constructed shader may have no passes; it then draws as a copy.
    if (passes_.empty()) return kNoPass;
    if (index < 0 || index >= static_cast<int>(passes_.size())) return passes_.front();
    return passes_[static_cast<std::size_t>(index)];
}

} // namespace Engine
