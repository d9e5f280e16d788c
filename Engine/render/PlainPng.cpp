#include "Engine/render/PlainPng.h"

#include "Engine/platform/MemoryPolicy.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace Engine {

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kLargestSide = kLargestPictureSide;
constexpr std::size_t kPixelBytes = 4;

bool Named(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// A chunk whose type starts in lower case may be skipped by a reader that does not know it.
bool Ancillary(const std::uint8_t* type) { return (type[0] & 0x20) != 0; }

void* InflaterAllocate(std::size_t size) { return ::operator new(size, std::nothrow); }
void InflaterFree(void* block) { ::operator delete(block); }

struct InflaterDeleter {
    void operator()(libdeflate_decompressor* inflater) const { libdeflate_free_decompressor(inflater); }
};

// The inflater takes its memory from the program's own allocator, as the general decoder does,
// where it is counted and where a failed allocation comes back as a refusal.
std::unique_ptr<libdeflate_decompressor, InflaterDeleter> NewInflater() {
    static const bool routed = [] {
        libdeflate_set_memory_allocator(&InflaterAllocate, &InflaterFree);
        return true;
    }();
    (void)routed;
    return std::unique_ptr<libdeflate_decompressor, InflaterDeleter>(libdeflate_alloc_decompressor());
}

int Paeth(int left, int up, int upLeft) {
    const int guess = left + up - upLeft;
    const int toLeft = std::abs(guess - left), toUp = std::abs(guess - up),
              toUpLeft = std::abs(guess - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes one row's filter from `in` into `out` (which may lie before `in` in the same buffer:
// each byte is read before anything at or after it is written). `prior` is the row above,
// already unfiltered, or zeros for the first. False for an unknown filter.
bool Unfilter(std::uint8_t filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* prior,
              std::size_t length) {
    constexpr std::size_t b = kPixelBytes;
    switch (filter) {
    case 0:
        std::memmove(out, in, length);
        return true;
    case 1:
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + (i >= b ? out[i - b] : 0));
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + (((i >= b ? out[i - b] : 0) + prior[i]) >> 1));
        return true;
    case 4:
        for (std::size_t i = 0; i < length; ++i) {
            const int left = i >= b ? out[i - b] : 0, upLeft = i >= b ? prior[i - b] : 0;
            out[i] = static_cast<std::uint8_t>(in[i] + Paeth(left, prior[i], upLeft));
        }
        return true;
    default:
        return false;
    }
}

// The rows of a plain PNG, inflated into the memory `make(bytes)` gives (at least that many
// bytes, or null) and unfiltered there, top row first from its start. False for any other
// file or any fault.
template <class Make>
bool ReadPlainPng(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height,
                  Make make) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return false;
    // The compressed rows: one chunk's bytes where there is one, else all of them joined.
    std::span<const std::uint8_t> rows;
    std::vector<std::uint8_t> joined;
    int dataChunks = 0;
    bool ended = false;
    std::size_t at = sizeof kSignature;
    for (bool first = true; !ended; first = false) {
        if (bytes.size() - at < 12) return false;
        const std::uint32_t length = PngNumber(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        if (length > bytes.size() - at - 12) return false;
        const std::uint8_t* data = type + 4;
        if (first != Named(type, "IHDR")) return false;
        if (first) {
            // 8-bit RGBA (colour type 6), the standard compression and filters, no interlace.
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 ||
                data[12] != 0)
                return false;
            width = PngNumber(data);
            height = PngNumber(data + 4);
            if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
        } else if (Named(type, "IDAT")) {
            ++dataChunks;
            if (dataChunks == 1) {
                rows = {data, length};
            } else {
                if (dataChunks == 2) joined.assign(rows.begin(), rows.end());
                joined.insert(joined.end(), data, data + length);
            }
        } else if (Named(type, "IEND")) {
            ended = true;
        } else if (!Ancillary(type)) {
            // A palette, or a chunk this reader does not know that changes the picture.
            return false;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    if (dataChunks == 0) return false;
    if (dataChunks > 1) rows = joined;

    const std::size_t stride = static_cast<std::size_t>(width) * kPixelBytes;
    const std::size_t filtered = (stride + 1) * height;
    auto inflater = NewInflater();
    if (!inflater) return false;
    std::uint8_t* pixels = make(filtered);
    if (pixels == nullptr) return false;
    std::size_t produced = 0;
    // Exactly the rows the header states: more or fewer is left to the general decoder.
    if (libdeflate_zlib_decompress(inflater.get(), rows.data(), rows.size(), pixels, filtered, &produced) !=
            LIBDEFLATE_SUCCESS ||
        produced != filtered)
        return false;
    // Row r's filter byte and bytes start at r * (stride + 1); its pixels go to r * stride.
    static const std::uint8_t zeros[kLargestSide * kPixelBytes] = {};
    for (std::size_t r = 0; r < height; ++r) {
        const std::uint8_t* in = pixels + r * (stride + 1);
        std::uint8_t* row = pixels + r * stride;
        const std::uint8_t* prior = r == 0 ? zeros : row - stride;
        if (!Unfilter(in[0], in + 1, row, prior, stride)) return false;
    }
    return true;
}

} // namespace

bool DecodePlainPng(std::span<const std::uint8_t> bytes, DecodedImage& out) {
    out = DecodedImage{};
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    const bool read = ReadPlainPng(bytes, width, height, [&pixels](std::size_t size) -> std::uint8_t* {
        try {
            ResizeOnLargePages(pixels, size);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return pixels.data();
    });
    if (!read) return false;
    pixels.resize(static_cast<std::size_t>(width) * kPixelBytes * height);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(pixels);
    return true;
}

bool DecodePlainPngTexels(std::span<const std::uint8_t> bytes, DecodedTexels& out) {
    out = DecodedTexels{};
    static_assert(sizeof(Color32) == kPixelBytes && std::is_trivially_copyable_v<Color32>,
                  "a texel is its RGBA bytes");
    std::uint32_t width = 0, height = 0;
    std::vector<Color32> texels;
    const bool read = ReadPlainPng(bytes, width, height, [&texels](std::size_t size) -> std::uint8_t* {
        try {
            ResizeOnLargePages(texels, (size + kPixelBytes - 1) / kPixelBytes);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return reinterpret_cast<std::uint8_t*>(texels.data());
    });
    if (!read) return false;
    // Top row first as the file has them; a texture keeps the bottom row first.
    const std::size_t w = width;
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(texels.begin() + static_cast<std::ptrdiff_t>(top * w),
                         texels.begin() + static_cast<std::ptrdiff_t>((top + 1) * w),
                         texels.begin() + static_cast<std::ptrdiff_t>(bottom * w));
    texels.resize(w * height);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.texels = std::move(texels);
    return true;
}

} // namespace Engine
