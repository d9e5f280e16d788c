#include "Engine/render/Texture.h"

#include "Engine/core/Log.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
int AtLeastOne(int v) { return v < 1 ? 1 : v; }

// Floor of a float as an int, saturated, NaN to 0.
int FloorInt(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483520.0f) return -2147483647;
    const int i = static_cast<int>(v);
    return (static_cast<float>(i) > v) ? i - 1 : i;
}

uint8_t Mix(uint8_t a, uint8_t b, uint32_t t) { // t in 0..256
    return static_cast<uint8_t>((a * (256u - t) + b * t + 128u) >> 8);
}
} // namespace

Texture::Texture(int width, int height, std::string name)
    : Asset(std::move(name)), width_(AtLeastOne(width)), height_(AtLeastOne(height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

Texture* Texture::Create(int width, int height, std::string name) {
    return CurrentDrawing().Adopt(std::unique_ptr<Texture>(new Texture(width, height, std::move(name))));
}

Texture* Texture::CreateExternal(int width, int height, uint64_t nativeHandle) {
    Texture* texture = Create(width, height, "External");
    texture->nativeHandle_ = nativeHandle;
    return texture;
}

int Texture::WrapX(int x) const {
    if (wrap_ == WrapMode::Repeat) {
        x %= width_;
        return x < 0 ? x + width_ : x;
    }
    return std::clamp(x, 0, width_ - 1);
}

int Texture::WrapY(int y) const {
    if (wrap_ == WrapMode::Repeat) {
        y %= height_;
        return y < 0 ? y + height_ : y;
    }
    return std::clamp(y, 0, height_ - 1);
}

Color32 Texture::GetPixel32(int x, int y) const {
    return pixels_[static_cast<std::size_t>(WrapY(y)) * width_ + WrapX(x)];
}

Color Texture::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

void Texture::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

void Texture::SetPixel(int x, int y, Color color) { SetPixel32(x, y, ToColor32(color)); }

bool Texture::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a texture of " +
                       std::to_string(pixels_.size()),
                   this);
        return false;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    return true;
}

void Texture::Fill(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

void Texture::Resize(int width, int height) {
    width_ = AtLeastOne(width);
    height_ = AtLeastOne(height);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
}

Color32 Texture::Sample(float u, float v) const {
    return filter_ == FilterMode::Point ? SampleNearest(u, v) : SampleBilinear(u, v);
}

Color32 Texture::SampleNearest(float u, float v) const {
    return GetPixel32(FloorInt(u * static_cast<float>(width_)), FloorInt(v * static_cast<float>(height_)));
}

Color32 Texture::SampleBilinear(float u, float v) const {
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    const int x0 = FloorInt(fx);
    const int y0 = FloorInt(fy);
    // Weights in 1/256 steps keep the result exact integers on every machine.
    const uint32_t tx = static_cast<uint32_t>(std::clamp(FloorInt((fx - static_cast<float>(x0)) * 256.0f + 0.5f), 0, 256));
    const uint32_t ty = static_cast<uint32_t>(std::clamp(FloorInt((fy - static_cast<float>(y0)) * 256.0f + 0.5f), 0, 256));
    const Color32 a = GetPixel32(x0, y0), b = GetPixel32(x0 + 1, y0);
    const Color32 c = GetPixel32(x0, y0 + 1), d = GetPixel32(x0 + 1, y0 + 1);
    const Color32 bottom{Mix(a.r, b.r, tx), Mix(a.g, b.g, tx), Mix(a.b, b.b, tx), Mix(a.a, b.a, tx)};
    const Color32 top{Mix(c.r, d.r, tx), Mix(c.g, d.g, tx), Mix(c.b, d.b, tx), Mix(c.a, d.a, tx)};
    return {Mix(bottom.r, top.r, ty), Mix(bottom.g, top.g, ty), Mix(bottom.b, top.b, ty), Mix(bottom.a, top.a, ty)};
}

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
    DecodedImage image;
    std::string error;
    if (!DecodeImage(bytes, image, error)) {
        Log::Error("LoadImage: " + error, this);
        return false;
    }
    return FillFromTopDown(image.rgba.data(), image.width, image.height);
}

bool Texture::FillFromTopDown(const uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width < 1 || height < 1) {
        Log::Error("a texture fill needs pixels and a size of at least 1 x 1", this);
        return false;
    }
    Resize(width, height);
    for (int row = 0; row < height; ++row) {
        const uint8_t* source = rgba + static_cast<std::size_t>(height - 1 - row) * width * 4;
        Color32* out = pixels_.data() + static_cast<std::size_t>(row) * width;
        for (int x = 0; x < width; ++x) out[x] = {source[x * 4], source[x * 4 + 1], source[x * 4 + 2], source[x * 4 + 3]};
    }
    Apply();
    return true;
}

RenderTarget* RenderTarget::Create(int width, int height, int depthBits, std::string name) {
    return CurrentDrawing().Adopt(
        std::unique_ptr<RenderTarget>(new RenderTarget(width, height, depthBits, std::move(name))));
}

RenderTarget* RenderTarget::GetTemporary(int width, int height, int depthBits, FilterMode filter) {
    return CurrentDrawing().GetTemporary(width, height, depthBits, filter);
}

void RenderTarget::ReleaseTemporary(RenderTarget* target) {
    if (target != nullptr) CurrentDrawing().ReleaseTemporary(*target);
}

void RenderTarget::Clear(Color color) { Fill(ToColor32(color)); }

} // namespace Engine
