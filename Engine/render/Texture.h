#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Color32.h"
#include "Engine/core/Vector2.h"
#include "Engine/render/Asset.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

struct DecodedTexels;

enum class Sampling { Nearest, Smooth };
enum class WrapMode { Clamp, Repeat };

// An RGBA8 picture in memory. Pixel (0, 0) is the bottom-left corner and uv (0, 0) its
// bottom-left edge; rows are stored bottom first.
class Texture : public Asset {
public:
    // A new texture of the current host, transparent black; sizes below 1 become 1.
    static Texture* Create(int width, int height, std::string name = "Texture");
    // A texture whose pixels a platform loader fills later (see Fill); it starts 1 x 1 and
    // keeps the loader's handle.
    static Texture* CreateExternal(int width, int height, uint64_t nativeHandle);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 TexelSize() const {
        return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
    }

    Sampling Filter() const { return filter_; }
    void SetFilter(Sampling mode) { filter_ = mode; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode mode) { wrap_ = mode; }

    // Outside the texture a read follows the wrap mode and a write changes nothing.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const;
    void SetPixel32(int x, int y, Color32 color);
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom; a list of the wrong length is refused with a log error.
    const std::vector<Color32>& Pixels32() const { return pixels_; }
    bool SetPixels32(std::span<const Color32> pixels);
    void Fill(Color32 color);
    // New size; the pixels become transparent black.
    void Resize(int width, int height);

    // The colour at uv by the texture's filter and wrap mode. Inline: the rasteriser calls
    // these for every pixel.
    Color32 Sample(float u, float v) const {
        return filter_ == Sampling::Nearest ? SampleNearest(u, v) : SampleBilinear(u, v);
    }
    Color32 SampleNearest(float u, float v) const { return ReadNearest(NearestFootprint(u, v)); }
    Color32 SampleBilinear(float u, float v) const { return ReadBilinear(BilinearFootprint(u, v)); }

    // The texels a sample reads, before wrapping: along each axis the texel itself (nearest),
    // or the lower texel and the weight towards the next one in 1/256 steps (bilinear).
    // Samples of equal footprints give the same colour, and as u (or v) grows its axis of the
    // footprint never goes back (texel first, then weight), so the rasteriser can read one
    // colour for a whole run of pixels with the same footprint.
    struct AxisFootprint {
        int texel = 0;
        uint32_t weight = 0;
        constexpr bool operator==(const AxisFootprint&) const = default;
    };
    struct Footprint {
        AxisFootprint x, y;
        constexpr bool operator==(const Footprint&) const = default;
    };
    static AxisFootprint NearestAlong(float t, int size) { return {FloorInt(t * static_cast<float>(size)), 0}; }
    static AxisFootprint BilinearAlong(float t, int size) {
        const float f = t * static_cast<float>(size) - 0.5f;
        const int lower = FloorInt(f);
        // Weights in 1/256 steps keep the result exact integers on every machine. A whole
        // weight reads the next texel alone, as that texel with none does: one footprint for
        // both, so a picture drawn at its own size keeps one footprint along a row.
        const uint32_t weight = Weight(f - static_cast<float>(lower));
        if (weight == 256 && lower < 2147483647) return {lower + 1, 0};
        return {lower, weight};
    }
    Footprint NearestFootprint(float u, float v) const { return {NearestAlong(u, width_), NearestAlong(v, height_)}; }
    Footprint BilinearFootprint(float u, float v) const {
        return {BilinearAlong(u, width_), BilinearAlong(v, height_)};
    }
    Color32 ReadNearest(Footprint at) const { return At(WrapX(at.x.texel), WrapY(at.y.texel)); }
    Color32 ReadBilinear(Footprint at) const {
        const uint32_t tx = at.x.weight, ty = at.y.weight;
        const int xa = WrapX(at.x.texel), xb = WrapX(at.x.texel + 1);
        const int ya = WrapY(at.y.texel), yb = WrapY(at.y.texel + 1);
        return MixTexels(At(xa, ya), At(xb, ya), At(xa, yb), At(xb, yb), tx, ty);
    }
    // Four neighbouring texels (lower row left and right, then the upper row) by the weights
    // towards the right and the upper ones.
    static Color32 MixTexels(Color32 a, Color32 b, Color32 c, Color32 d, uint32_t tx, uint32_t ty) {
        const Color32 bottom{Mix(a.r, b.r, tx), Mix(a.g, b.g, tx), Mix(a.b, b.b, tx), Mix(a.a, b.a, tx)};
        const Color32 top{Mix(c.r, d.r, tx), Mix(c.g, d.g, tx), Mix(c.b, d.b, tx), Mix(c.a, d.a, tx)};
        return {Mix(bottom.r, top.r, ty), Mix(bottom.g, top.g, ty), Mix(bottom.b, top.b, ty),
                Mix(bottom.a, top.a, ty)};
    }

    // A texel index of a footprint as a read takes it, by the wrap mode.
    int WrapX(int x) const { return WrapIndex(x, width_, wrap_); }
    int WrapY(int y) const { return WrapIndex(y, height_, wrap_); }
    // Whether every texel has full alpha. Worked out on the first ask after a change, so
    // drawing can copy such a picture instead of blending it.
    bool Opaque() const;

    // Makes pixel changes visible to drawing. Drawing reads the pixels directly, so this only
    // counts uploads (a platform loader and the tests read the count).
    void Apply() { ++uploads_; }
    int UploadCount() const { return uploads_; }

    // Decodes PNG or JPEG bytes into this texture (resizing it). Undecodable bytes leave it
    // as it was and answer false with a log error.
    bool LoadImage(std::span<const uint8_t> bytes);

    // External textures: the platform loader's handle and its fill with decoded RGBA rows
    // (top row first, as image files store them).
    uint64_t NativeHandle() const { return nativeHandle_; }
    bool FillFromTopDown(const uint8_t* rgba, int width, int height);
    // Takes decoded texels as its own pixels (resizing it), without a copy; false, leaving it
    // as it was, for a picture of no pixels.
    bool TakeTexels(DecodedTexels&& decoded);

    // Raw rows for the rasteriser. Writable rows may change any texel.
    Color32* Data() {
        opacity_ = Opacity::Unknown;
        return pixels_.data();
    }
    const Color32* Data() const { return pixels_.data(); }

protected:
    friend class Drawing;
    Texture(int width, int height, std::string name);

private:
    static int WrapIndex(int i, int size, WrapMode mode) {
        // Inside needs no wrap (and no division).
        if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;
        if (mode == WrapMode::Repeat) {
            // A power of two repeats by its low bits, below zero too.
            if ((size & (size - 1)) == 0) return i & (size - 1);
            i %= size;
            return i < 0 ? i + size : i;
        }
        return i < 0 ? 0 : size - 1;
    }
    static uint8_t Mix(uint8_t a, uint8_t b, uint32_t t) {
        return static_cast<uint8_t>((a * (256u - t) + b * t + 128u) >> 8);
    }
    // Floor as an int, saturated; NaN gives 0.
    static int FloorInt(float v) {
        if (!(v == v)) return 0;
        if (v >= 2147483520.0f) return 2147483647;
        if (v <= -2147483520.0f) return -2147483647;
        const int i = static_cast<int>(v);
        return (static_cast<float>(i) > v) ? i - 1 : i;
    }
    // A fraction 0..1 as a weight 0..256, rounded.
    static uint32_t Weight(float fraction) {
        const int w = FloorInt(fraction * 256.0f + 0.5f);
        return static_cast<uint32_t>(w < 0 ? 0 : (w > 256 ? 256 : w));
    }
    Color32 At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

    int width_ = 1;
    int height_ = 1;
    Sampling filter_ = Sampling::Smooth;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<Color32> pixels_;
    enum class Opacity : uint8_t { Unknown, Opaque, NotOpaque };
    mutable Opacity opacity_ = Opacity::Unknown;
    uint64_t nativeHandle_ = 0;
    int uploads_ = 0;
};

// A texture that cameras and passes draw into.
class RenderTarget : public Texture {
public:
    // A new target of the current host, transparent black.
    static RenderTarget* Create(int width, int height, int depthBits = 0, std::string name = "RenderTarget");
    // A pooled target of that size (and depth bits and filter), reused when one was released;
    // its pixels are whatever the last user left. Give it back with ReturnTemporary.
    static RenderTarget* TakeTemporary(int width, int height, int depthBits = 0,
                                       Sampling filter = Sampling::Smooth);
    static void ReturnTemporary(RenderTarget* target);

    int DepthBits() const { return depthBits_; }
    void Clear(Color color);

protected:
    friend class Drawing;
    RenderTarget(int width, int height, int depthBits, std::string name)
        : Texture(width, height, std::move(name)), depthBits_(depthBits) {}

private:
    int depthBits_ = 0;
};

} // namespace Engine
