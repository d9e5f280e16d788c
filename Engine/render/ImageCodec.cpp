#include "Engine/render/ImageCodec.h"

#include "Engine/core/Log.h"
#include "Engine/platform/MemoryPolicy.h"
#include "Engine/render/PlainPng.h"
#include "Engine/render/Texture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace {
// The picture decoder takes its memory from the program's own allocator, where it is counted
// like any other and where a failed allocation comes back as a refusal rather than an abort.
void* PictureAllocate(std::size_t size) { return ::operator new(size, std::nothrow); }
void PictureFree(void* block) { ::operator delete(block); }
void* PictureReallocate(void* block, std::size_t oldSize, std::size_t newSize) {
    void* grown = PictureAllocate(newSize);
    if (grown == nullptr) return nullptr;
    if (block != nullptr) {
        std::memcpy(grown, block, std::min(oldSize, newSize));
        PictureFree(block);
    }
    return grown;
}
} // namespace

// Decoding is compiled here, for PNG and JPEG from memory only: every other format the decoder
// knows is left out, so outside bytes never reach a reader the game has no use for.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) PictureAllocate(size)
#define STBI_REALLOC_SIZED(block, oldSize, newSize) PictureReallocate(block, oldSize, newSize)
#define STBI_FREE(block) PictureFree(block)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine {

namespace {
constexpr int kLargestSide = kLargestPictureSide;

constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

std::string TooLarge(uint64_t width, uint64_t height) {
    return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large";
}

// The decoder builds each Huffman table into 257 slots without checking that the table's 16 code
// counts add up to at most 256, so a table with more codes writes past them. Every table of every
// segment is checked here first, the segments after a scan's coded data included.
bool JpegTablesFit(std::span<const uint8_t> bytes) {
    std::size_t at = 2; // past the start marker
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            ++at; // coded data of a scan
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2; // a stuffed byte or a restart mark inside coded data
            continue;
        }
        if (marker == 0xD9) return true; // end of the picture
        if (at + 3 >= bytes.size()) return true; // cut off: the decoder refuses it
        const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2) return false;
        const std::size_t end = std::min(bytes.size(), at + 2 + length);
        if (marker == 0xC4) {
            std::size_t table = at + 4;
            while (table < end) {
                if (table + 17 > end) return false;
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += bytes[table + i];
                if (codes > 256) return false;
                table += 17 + codes;
            }
        }
        at += 2 + length;
    }
    return true;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

namespace {

// The checks every decoding starts with: a PNG or a JPEG, of a size the game can hold, and a
// JPEG whose tables the decoder can take. `png` tells which.
bool Admit(std::span<const uint8_t> bytes, bool& png, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "no image bytes";
        return false;
    }
    png = StartsWith(bytes, kPng);
    if (!png && !StartsWith(bytes, kJpeg)) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    // A PNG states its size first, in its header chunk: refused here with the size it states,
    // whatever the decoder would make of it.
    if (png && bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const uint32_t width = PngNumber(bytes.data() + 16), height = PngNumber(bytes.data() + 20);
        if (width > static_cast<uint32_t>(kLargestSide) || height > static_cast<uint32_t>(kLargestSide)) {
            error = TooLarge(width, height);
            return false;
        }
    }
    if (!png && !JpegTablesFit(bytes)) {
        error = "not a PNG or JPEG picture (a Huffman table holds more than 256 codes)";
        return false;
    }
    return true;
}

// Any admitted picture, through the general decoder.
bool DecodeGeneral(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
        return false;
    }
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        error = TooLarge(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("the picture does not decode (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace

bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    bool png = false;
    if (!Admit(bytes, png, error)) return false;
    if (png && DecodePlainPng(bytes, out)) return true;
    return DecodeGeneral(bytes, out, error);
}

bool DecodeTexels(std::span<const uint8_t> bytes, DecodedTexels& out, std::string& error) {
    bool png = false;
    if (!Admit(bytes, png, error)) return false;
    if (png && DecodePlainPngTexels(bytes, out)) return true;
    DecodedImage image;
    if (!DecodeGeneral(bytes, image, error)) return false;
    const std::size_t width = static_cast<std::size_t>(image.width);
    std::vector<Color32> texels;
    ResizeOnLargePages(texels, width * static_cast<std::size_t>(image.height));
    static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32>, "a texel is its RGBA bytes");
    for (int row = 0; row < image.height; ++row)
        std::memcpy(texels.data() + static_cast<std::size_t>(image.height - 1 - row) * width,
                    image.rgba.data() + static_cast<std::size_t>(row) * width * 4, width * 4);
    out.width = image.width;
    out.height = image.height;
    out.texels = std::move(texels);
    return true;
}

namespace {
std::vector<uint8_t> TopDownRows(const Texture& texture) {
    const int width = texture.Width(), height = texture.Height();
    std::vector<uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        const Color32* source = texture.Data() + static_cast<std::size_t>(height - 1 - row) * width;
        uint8_t* out = rows.data() + static_cast<std::size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x) {
            out[x * 4] = source[x].r;
            out[x * 4 + 1] = source[x].g;
            out[x * 4 + 2] = source[x].b;
            out[x * 4 + 3] = source[x].a;
        }
    }
    return rows;
}
} // namespace

std::vector<uint8_t> EncodePng(const Texture& texture) {
    const std::vector<uint8_t> rows = TopDownRows(texture);
    std::vector<uint8_t> png;
    stbi_write_png_to_func(&AppendBytes, &png, texture.Width(), texture.Height(), 4, rows.data(),
                           texture.Width() * 4);
    return png;
}

bool WritePng(const Texture& texture, const std::string& path) {
    const std::vector<uint8_t> png = EncodePng(texture);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Log::Error("cannot write the picture \"" + path + "\"");
        return false;
    }
    const bool written = !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        Log::Error("writing the picture \"" + path + "\" failed");
        return false;
    }
    return true;
}

} // namespace Engine
