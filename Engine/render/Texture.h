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

enum class FilterMode { Point, Bilinear };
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
    Vector2 TexelSize() const { return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)}; }

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode mode) { filter_ = mode; }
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

    // The colour at uv by the texture's filter and wrap mode.
    Color32 Sample(float u, float v) const;
    Color32 SampleNearest(float u, float v) const;
    Color32 SampleBilinear(float u, float v) const;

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

    // Raw rows for the rasteriser.
    Color32* Data() { return pixels_.data(); }
    const Color32* Data() const { return pixels_.data(); }

protected:
    friend class Drawing;
    Texture(int width, int height, std::string name);

private:
    int WrapX(int x) const;
    int WrapY(int y) const;

    int width_ = 1;
    int height_ = 1;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<Color32> pixels_;
    uint64_t nativeHandle_ = 0;
    int uploads_ = 0;
};

// A texture that cameras and passes draw into.
class RenderTarget : public Texture {
public:
    // A new target of the current host, transparent black.
    static RenderTarget* Create(int width, int height, int depthBits = 0, std::string name = "RenderTarget");
    // A pooled target of that size (and depth bits and filter), reused when one was released;
    // its pixels are whatever the last user left. Give it back with ReleaseTemporary.
    static RenderTarget* GetTemporary(int width, int height, int depthBits = 0,
                                      FilterMode filter = FilterMode::Bilinear);
    static void ReleaseTemporary(RenderTarget* target);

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
