/*
 * Computes the passes of a blur on the processor, one output pixel per call, and registers them
 * under the shader's name. The first pass averages four taps. The other two share one weighted sum
 * along a single axis, so running both blurs in two directions at the cost of 14 taps instead of
 * 49.
 */
#include "ExternalShared/media/post/BlurShader.h"

#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"
#include "Engine/render/Texture.h"

#include <array>
#include <cmath>

namespace BlurShader {

namespace {

constexpr int kParameter = Engine::PropertyId("_Parameter");
// Binomial weights of seven taps, summing to 64.
constexpr std::array<int, 7> kWeights = {1, 6, 15, 20, 15, 6, 1};

Engine::Vector2 TexelSize(const Engine::PassContext& context) {
    // A missing or empty source gives a step of zero: the division is avoided and the taps all
    // land on the same point.
    if (context.source == nullptr || context.source->Width() <= 0 || context.source->Height() <= 0) return {};
    return {1.0f / static_cast<float>(context.source->Width()),
            1.0f / static_cast<float>(context.source->Height())};
}

Engine::Color32 Average(const Engine::PassContext& context, Engine::Vector2 uv, Engine::Vector2 step) {
    int sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < 7; ++k) {
        // Offsets run from -3 to 3, so the largest weight, 20, falls on the pixel itself.
        const float offset = static_cast<float>(k - 3);
        const Engine::Color32 texel = context.Sample({uv.x + step.x * offset, uv.y + step.y * offset});
        sum[0] += texel.r * kWeights[static_cast<std::size_t>(k)];
        sum[1] += texel.g * kWeights[static_cast<std::size_t>(k)];
        sum[2] += texel.b * kWeights[static_cast<std::size_t>(k)];
        sum[3] += texel.a * kWeights[static_cast<std::size_t>(k)];
    }
    // Adding 32 before dividing by 64 rounds to the nearest value. The largest sum is 255 * 64 =
    // 16320, which gives 255 and still fits a byte.
    return {static_cast<uint8_t>((sum[0] + 32) / 64), static_cast<uint8_t>((sum[1] + 32) / 64),
            static_cast<uint8_t>((sum[2] + 32) / 64), static_cast<uint8_t>((sum[3] + 32) / 64)};
}

float Spacing(const Engine::PassContext& context, bool across) {
    if (context.material == nullptr) return 1.0f;
    const Engine::Vector4 parameter = context.material->VectorProperty(kParameter);
    // A parameter of (3, -3) gives 3 in both directions. The sign has no effect in the end, and a
    // value that is not finite falls back to a spacing of one texel.
    const float value = across ? parameter.x : -parameter.y;
    return std::isfinite(value) ? std::fabs(value) : 1.0f;
}

Engine::Color32 Downsample(const Engine::PassContext& context, const Engine::PixelInput& pixel) {
    const Engine::Vector2 texel = TexelSize(context);
    int sum[4] = {0, 0, 0, 0};
    for (float dx : {-0.5f, 0.5f}) {
        for (float dy : {-0.5f, 0.5f}) {
            const Engine::Color32 c = context.Sample({pixel.uv.x + dx * texel.x, pixel.uv.y + dy * texel.y});
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
        }
    }
    // Rounds to nearest: a sum of 10 gives (10 + 2) / 4 = 3.
    return {static_cast<uint8_t>((sum[0] + 2) / 4), static_cast<uint8_t>((sum[1] + 2) / 4),
            static_cast<uint8_t>((sum[2] + 2) / 4), static_cast<uint8_t>((sum[3] + 2) / 4)};
}

Engine::Color32 Across(const Engine::PassContext& context, const Engine::PixelInput& pixel) {
    return Average(context, pixel.uv, {TexelSize(context).x * Spacing(context, true), 0.0f});
}

Engine::Color32 Up(const Engine::PassContext& context, const Engine::PixelInput& pixel) {
    return Average(context, pixel.uv, {0.0f, TexelSize(context).y * Spacing(context, false)});
}

} // namespace

void Register() {
    // The position in this list is the pass number that PostEffectManager passes to DrawFull, so
    // the order must not change on its own.
    Engine::Shader::Register(std::string(kName), {{&Downsample}, {&Across}, {&Up}},
                             Engine::Shader::kQueueOpaque);
}

} // namespace BlurShader
