/*
 * Creates textures and render targets and changes their pixels. New objects are handed to the
 * current drawing through Adopt, and callers get a plain pointer back. Image bytes pass through
 * DecodeTexels into TakeTexels, while rows from a loader come in by FillFromTopDown. The methods
 * that change texels also set opacity_, a cached answer that Opaque works out only when it is
 * unknown.
 */
#include "Engine/render/Texture.h"

#include "Engine/core/Log.h"
#include "Engine/platform/MemoryPolicy.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Engine {

namespace {
// Keeps a texture from having no texels, so a wrapped read has one to land on and TexelSize never
// divides by zero.
int AtLeastOne(int v) { return v < 1 ? 1 : v; }

} // namespace

Texture::Texture(int width, int height, std::string name)
    : Asset(std::move(name)), width_(AtLeastOne(width)), height_(AtLeastOne(height)) {
    // Both sides are widened before the product: 65536 x 65536 texels would overflow an int.
    ResizeOnLargePages(pixels_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

Texture* Texture::Create(int width, int height, std::string name) {
    // The constructor is protected, so std::make_unique could not reach it from here.
    return CurrentDrawing().Adopt(std::unique_ptr<Texture>(new Texture(width, height, std::move(name))));
}

Texture* Texture::CreateExternal(int width, int height, uint64_t nativeHandle) {
    Texture* texture = Create(width, height, "External");
    texture->nativeHandle_ = nativeHandle;
    return texture;
}

// With a width of 4, x = 4 reads column 0 under Repeat and column 3 under Clamp; x = -1 reads
// column 3 and column 0.
Color32 Texture::GetPixel32(int x, int y) const { return At(WrapX(x), WrapY(y)); }

Color Texture::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

void Texture::SetPixel32(int x, int y, Color32 color) {
    // Writes ignore the wrap mode, so only these bounds keep the index below inside pixels_.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    opacity_ = Opacity::Unknown;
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
    // The sizes are equal here, so the copy never grows or shrinks the picture.
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    opacity_ = Opacity::Unknown;
    return true;
}

void Texture::Fill(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
    // One colour everywhere settles the answer at once and spares Opaque its scan.
    opacity_ = color.a == 255 ? Opacity::Opaque : Opacity::NotOpaque;
}

void Texture::Resize(int width, int height) {
    width_ = AtLeastOne(width);
    height_ = AtLeastOne(height);
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // A size that fits the block already held reuses it, and assign overwrites the old texels as
    // well as the new ones.
    if (count <= pixels_.capacity()) {
        pixels_.assign(count, Color32{});
    } else {
        // Emptied first, so no old texel survives into the new size or has to be moved to a larger
        // block.
        pixels_.clear();
        ResizeOnLargePages(pixels_, count);
    }
    opacity_ = Opacity::NotOpaque;
}

// Const, yet it stores its answer in the mutable opacity_. Data() resets that answer when it is
// called, not when rows are written, so fetch the pointer again for writes that follow a call to
// this.
bool Texture::Opaque() const {
    if (opacity_ == Opacity::Unknown) {
        // Most pictures with clear texels have one early on: the search stops at the first.
        const bool clearSomewhere =
            std::any_of(pixels_.begin(), pixels_.end(), [](const Color32& texel) { return texel.a != 255; });
        opacity_ = clearSomewhere ? Opacity::NotOpaque : Opacity::Opaque;
    }
    return opacity_ == Opacity::Opaque;
}

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
    // Decoding goes into a local, so a failure leaves the present pixels and size alone.
    DecodedTexels image;
    std::string error;
    if (!DecodeTexels(bytes, image, error)) {
        Log::Error("LoadImage: " + error, this);
        return false;
    }
    return TakeTexels(std::move(image));
}

// The checks come before any member changes: a 2 x 3 picture must bring exactly 6 texels, since
// later reads index by width and height without looking at the vector's size.
bool Texture::TakeTexels(DecodedTexels&& decoded) {
    if (decoded.width < 1 || decoded.height < 1 ||
        decoded.texels.size() !=
            static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height)) {
        Log::Error("texels taken by a texture need a size of at least 1 x 1 and one texel for each place",
                   this);
        return false;
    }
    width_ = decoded.width;
    height_ = decoded.height;
    pixels_ = std::move(decoded.texels);
    // A moved-from vector beside the old width and height would describe a picture that is gone,
    // so the source is reset as a whole.
    decoded = DecodedTexels{};
    opacity_ = Opacity::Unknown;
    return true;
}

bool Texture::FillFromTopDown(const uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width < 1 || height < 1) {
        Log::Error("a texture fill needs pixels and a size of at least 1 x 1", this);
        return false;
    }
    // Every texel is written below, so none is cleared first.
    width_ = width;
    height_ = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Every texel is overwritten, so a block too small is not copied into the new one.
    if (count > pixels_.capacity()) pixels_.clear();
    ResizeOnLargePages(pixels_, count);
    static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32>, "a texel is its RGBA bytes");
    // Flips the rows, because storage runs bottom first. For a 2 x 3 picture, row 0 takes 8 bytes
    // from source byte (3 - 1 - 0) * 2 * 4 = 16, the last source row.
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels_.data() + static_cast<std::size_t>(row) * width,
                    rgba + static_cast<std::size_t>(height - 1 - row) * width * 4,
                    static_cast<std::size_t>(width) * 4);
    opacity_ = Opacity::Unknown;
    // Counts as an upload, which TakeTexels leaves to its caller.
    Apply();
    return true;
}

RenderTarget* RenderTarget::Create(int width, int height, int depthBits, std::string name) {
    return CurrentDrawing().Adopt(
        std::unique_ptr<RenderTarget>(new RenderTarget(width, height, depthBits, std::move(name))));
}

RenderTarget* RenderTarget::TakeTemporary(int width, int height, int depthBits, Sampling filter) {
    return CurrentDrawing().TakeTemporary(width, height, depthBits, filter);
}

void RenderTarget::ReturnTemporary(RenderTarget* target) {
    // Null is accepted and ignored, so a caller may return a target it never took.
    if (target != nullptr) CurrentDrawing().ReturnTemporary(*target);
}

// Goes through Fill, so the opacity is known straight after a clear.
void RenderTarget::Clear(Color color) { Fill(ToColor32(color)); }

} // namespace Engine
