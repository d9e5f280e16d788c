#include "Scripts/pictures/SkyStrip.h"

#include "Engine/platform/MemoryPolicy.h"
#include "Scripts/pictures/BundlePictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace Quabb {

namespace {

// Where a smooth read at `t` (0..1 across `size` texels) falls: the lower texel and the weight
// towards the next one.
struct SmoothAxis {
    int lower;
    float weight;
};
SmoothAxis SmoothAlong(float t, int size) {
    const float f = t * static_cast<float>(size) - 0.5f;
    const float lower = std::floor(f);
    return {static_cast<int>(lower), f - lower};
}
// The texel columns a read takes, repeating sideways, and the rows, clamped at the top and bottom.
int RepeatColumn(int x, int width) { return (x % width + width) % width; }
int ClampRow(int y, int height) { return std::clamp(y, 0, height - 1); }

// The colour mixed from the four texels (columns x0, x1 of the rows `upper` and `lower`) by
// the weights towards x1 and the lower row. The texels are mixed by their alpha (a clear
// texel's colour gives nothing), so the edges of clouds and hills stay free of dark fringes.
inline Engine::Color32 MixSmoothRows(const Engine::Color32* upper, const Engine::Color32* lower, int x0,
                                     int x1, float tx, float ty) {
    const Engine::Color32 texels[4] = {upper[x0], upper[x1], lower[x0], lower[x1]};
    // Four clear texels mix to nothing: most of a cloud layer.
    if ((texels[0].a | texels[1].a | texels[2].a | texels[3].a) == 0) return Engine::Color32(0, 0, 0, 0);
    // Four equal texels mix to themselves: the sums below come within far less than half a
    // step of each channel, which the rounding takes back to it. Most of the hills are such.
    if (texels[0] == texels[1] && texels[0] == texels[2] && texels[0] == texels[3]) return texels[0];
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    for (int dy = 0; dy < 2; ++dy) {
        const float wy = dy == 0 ? 1.0f - ty : ty;
        for (int dx = 0; dx < 2; ++dx) {
            const float w = wy * (dx == 0 ? 1.0f - tx : tx);
            const Engine::Color32 texel = texels[dy * 2 + dx];
            const float weight = w * static_cast<float>(texel.a);
            r += weight * static_cast<float>(texel.r);
            g += weight * static_cast<float>(texel.g);
            b += weight * static_cast<float>(texel.b);
            a += weight;
        }
    }
    if (a <= 0.0f) return Engine::Color32(0, 0, 0, 0);
    const auto channel = [a](float sum) {
        return static_cast<std::uint8_t>(std::min(255.0f, sum / a + 0.5f));
    };
    return Engine::Color32(channel(r), channel(g), channel(b),
                           static_cast<std::uint8_t>(std::min(255.0f, a + 0.5f)));
}

Engine::Color32 MixSmooth(const Engine::DecodedTexels& layer, int x0, int x1, int y0, int y1, float tx,
                          float ty) {
    const Engine::Color32* data = layer.texels.data();
    const std::size_t width = static_cast<std::size_t>(layer.width);
    return MixSmoothRows(data + static_cast<std::size_t>(y0) * width,
                         data + static_cast<std::size_t>(y1) * width, x0, x1, tx, ty);
}

// The colour of `layer` at (u, v) mixed smoothly from its four nearest texels.
Engine::Color32 SmoothTexel(const Engine::DecodedTexels& layer, float u, float v) {
    const int width = layer.width, height = layer.height;
    const SmoothAxis x = SmoothAlong(u, width), y = SmoothAlong(v, height);
    return MixSmooth(layer, RepeatColumn(x.lower, width), RepeatColumn(x.lower + 1, width),
                     ClampRow(y.lower, height), ClampRow(y.lower + 1, height), x.weight, y.weight);
}

// Lays `layer` over `target` with its bottom row at `bottom`, `height` rows tall, blending by
// the layer's alpha; the layer's width is stretched to the target's and resampled smoothly.
// A read's columns follow from its pixel's column alone, so they are worked out once a column.
void Over(Engine::DecodedTexels& target, const Engine::DecodedTexels& layer, int bottom, int height) {
    const float width = static_cast<float>(target.width);
    struct Column {
        int x0, x1;
        float weight;
    };
    std::vector<Column> columns(static_cast<std::size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        const SmoothAxis axis = SmoothAlong((static_cast<float>(x) + 0.5f) / width, layer.width);
        columns[static_cast<std::size_t>(x)] = {RepeatColumn(axis.lower, layer.width),
                                                RepeatColumn(axis.lower + 1, layer.width), axis.weight};
    }
    // Rows of the layer with no texel showing give nothing to any pixel they are read for.
    const std::size_t layerWidth = static_cast<std::size_t>(layer.width);
    std::vector<bool> clear(static_cast<std::size_t>(layer.height));
    for (int y = 0; y < layer.height; ++y) {
        const Engine::Color32* texel = layer.texels.data() + static_cast<std::size_t>(y) * layerWidth;
        clear[static_cast<std::size_t>(y)] =
            std::all_of(texel, texel + layerWidth, [](Engine::Color32 c) { return c.a == 0; });
    }
    Engine::Color32* rows = target.texels.data();
    for (int y = 0; y < height; ++y) {
        const int ty = bottom + y;
        if (ty < 0 || ty >= target.height) continue;
        const SmoothAxis axis =
            SmoothAlong((static_cast<float>(y) + 0.5f) / static_cast<float>(height), layer.height);
        const int y0 = ClampRow(axis.lower, layer.height), y1 = ClampRow(axis.lower + 1, layer.height);
        if (clear[static_cast<std::size_t>(y0)] && clear[static_cast<std::size_t>(y1)]) continue;
        const Engine::Color32* upper = layer.texels.data() + static_cast<std::size_t>(y0) * layerWidth;
        const Engine::Color32* lower = layer.texels.data() + static_cast<std::size_t>(y1) * layerWidth;
        Engine::Color32* row = rows + static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.width);
        for (int x = 0; x < target.width; ++x) {
            const Column& column = columns[static_cast<std::size_t>(x)];
            const Engine::Color32 top =
                MixSmoothRows(upper, lower, column.x0, column.x1, column.weight, axis.weight);
            // A clear mix leaves the pixel's colour as it is and a solid one takes its place:
            // the blend below gives exactly that for alpha 0 and 255.
            const int a = top.a;
            if (a == 0) {
                row[x].a = 255;
                continue;
            }
            if (a == 255) {
                row[x] = top;
                continue;
            }
            const Engine::Color32 under = row[x];
            const auto mix = [a](int over, int base) {
                return static_cast<std::uint8_t>((over * a + base * (255 - a) + 127) / 255);
            };
            row[x] = Engine::Color32(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255);
        }
    }
}

// The colour of a layer's ground at column x: its lowest solid pixel.
Engine::Color32 GroundColour(const Engine::DecodedTexels& layer, int x) {
    for (int y = 0; y < layer.height; ++y) {
        const Engine::Color32 c =
            layer.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(layer.width) +
                         static_cast<std::size_t>(x)];
        if (c.a >= 250) return c;
    }
    return Engine::Color32(120, 190, 90, 255);
}

// The layer's texels, or none where it does not decode.
std::optional<Engine::DecodedTexels> Decoded(std::span<const std::uint8_t> bytes) {
    Engine::DecodedTexels layer;
    std::string error;
    if (!Engine::DecodeTexels(bytes, layer, error)) return std::nullopt;
    return layer;
}

std::optional<SkyStrip::Layers> BundleLayers() {
    auto gradient = BundlePictures::EncodedBytes("Pictures/Backgrounds/SkyGradient.png");
    auto clouds = BundlePictures::EncodedBytes("Pictures/Backgrounds/Clouds.png");
    auto far = BundlePictures::EncodedBytes("Pictures/Backgrounds/HillsFar.png");
    auto near = BundlePictures::EncodedBytes("Pictures/Backgrounds/HillsNear.png");
    if (!gradient || !clouds || !far || !near) return std::nullopt;
    return SkyStrip::Layers{*gradient, *clouds, *far, *near};
}

} // namespace

std::optional<Engine::DecodedTexels> SkyStrip::Make(const Layers& layers, int size) {
    const std::optional<Engine::DecodedTexels> sky = Decoded(layers.gradient),
                                               clouds = Decoded(layers.clouds),
                                               far = Decoded(layers.hillsFar),
                                               near = Decoded(layers.hillsNear);
    if (!sky || !clouds || !far || !near || size < 1) return std::nullopt;
    // Rows of the 1024-row layout, at this picture's size.
    const auto at = [size](int row) { return row * size / 1024; };
    Engine::DecodedTexels strip{size, size, {}};
    Engine::ResizeOnLargePages(strip.texels, static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    Engine::Color32* rows = strip.texels.data();
    const auto fillRow = [rows, size](int y, const auto& colourAt) {
        Engine::Color32* row = rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(size);
        for (int x = 0; x < size; ++x)
            row[x] = colourAt(x);
    };
    // The sky's gradient without its sun, so the strip repeats seamlessly.
    for (int y = 0; y < size; ++y) {
        Engine::Color32 colour = SmoothTexel(*sky, 0.5f / static_cast<float>(sky->width),
                                             (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
        colour.a = 255;
        fillRow(y, [colour](int) { return colour; });
    }
    Over(strip, *clouds, at(620), at(256));
    Over(strip, *far, at(250), at(256));
    for (int y = at(150); y < at(250); ++y)
        fillRow(y, [&far, size](int x) { return GroundColour(*far, x * far->width / size); });
    Over(strip, *near, at(150), at(256));
    // Below the near hills the ground goes on in their own colour.
    for (int y = 0; y < at(150); ++y)
        fillRow(y, [&near, size](int x) { return GroundColour(*near, x * near->width / size); });
    return strip;
}

std::optional<Engine::DecodedTexels> SkyStrip::FromBundle(int size) {
    if (!BundlePictures::Available()) return std::nullopt;
    const std::optional<Layers> layers = BundleLayers();
    if (!layers) return std::nullopt;
    return Make(*layers, size);
}

} // namespace Quabb
