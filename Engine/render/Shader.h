#pragma once

#include "Engine/core/Color32.h"
#include "Engine/core/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Material;
class Texture;

// What the rasteriser hands a shader pass for one target pixel.
struct PixelInput {
    Color32 texel;       // the source (main texture) at uv by its filter and wrap; white without one
    Color32 tint;        // the vertex colour, interpolated
    Color32 destination; // the target pixel as it stands
    Vector2 uv;          // after the main texture's offset and scale
    int x = 0;           // target pixel, from the bottom-left
    int y = 0;
};

// What stays the same for every pixel of one draw.
struct PassContext {
    const Material* material = nullptr;
    const Texture* source = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    // The source at any uv (white without a source), for passes that read several texels.
    Color32 Sample(Vector2 uv) const;
};

// One pass of a software shader: the colour written to the target pixel.
using PixelProgram = Color32 (*)(const PassContext& context, const PixelInput& pixel);

// Arithmetic shared by the built-in shaders and their fast paths, so both give the same bytes.
namespace PixelMath {
// a * b / 255, rounded.
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    const uint32_t v = static_cast<uint32_t>(a) * b + 128u;
    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
}
constexpr Color32 Modulate(Color32 a, Color32 b) {
    return {Multiply(a.r, b.r), Multiply(a.g, b.g), Multiply(a.b, b.b), Multiply(a.a, b.a)};
}
// `source` over `destination` by the source's alpha (straight alpha).
constexpr Color32 BlendOver(Color32 source, Color32 destination) {
    const uint8_t a = source.a;
    const uint8_t inverse = static_cast<uint8_t>(255 - a);
    return {static_cast<uint8_t>(Multiply(source.r, a) + Multiply(destination.r, inverse)),
            static_cast<uint8_t>(Multiply(source.g, a) + Multiply(destination.g, inverse)),
            static_cast<uint8_t>(Multiply(source.b, a) + Multiply(destination.b, inverse)),
            static_cast<uint8_t>(a + Multiply(destination.a, inverse))};
}
} // namespace PixelMath

// Passes the rasteriser may run with an inlined loop of the same arithmetic.
enum class PassKind { Custom, AlphaBlend, Copy };

struct ShaderPass {
    PixelProgram program = nullptr;
    PassKind kind = PassKind::Custom;
};

// A software shader: a name, its passes and the render queue its materials start with.
// Shaders are code, so the catalogue is one table for the process, filled by explicit
// registration; a name registered again replaces the earlier one.
class Shader {
public:
    static constexpr int kQueueOpaque = 2000;
    static constexpr int kQueueTransparent = 3000;

    // The engine's own: "Engine/AlphaBlend" (texture times vertex colour, blended over) and
    // "Engine/Copy" (texture times vertex colour, written as it is).
    static constexpr std::string_view kAlphaBlend = "Engine/AlphaBlend";
    static constexpr std::string_view kCopy = "Engine/Copy";

    static const Shader* Register(std::string name, std::vector<ShaderPass> passes,
                                  int renderQueue = kQueueTransparent);
    // nullptr (with a log warning) for an unknown name.
    static const Shader* Find(std::string_view name);

    const std::string& Name() const { return name_; }
    int RenderQueue() const { return renderQueue_; }
    int PassCount() const { return static_cast<int>(passes_.size()); }
    // A pass index out of range gives pass 0.
    const ShaderPass& Pass(int index) const;

    Shader(std::string name, std::vector<ShaderPass> passes, int renderQueue)
        : name_(std::move(name)), passes_(std::move(passes)), renderQueue_(renderQueue) {}

private:
    std::string name_;
    std::vector<ShaderPass> passes_;
    int renderQueue_;
};

} // namespace Engine
