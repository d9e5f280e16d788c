#include "Engine/render/ImageCodec.h"

#include "Engine/core/Log.h"
#include "Engine/render/Texture.h"

#include <cstdio>
#include <limits>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine {

namespace {
constexpr int kLargestSide = 16384;

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "no image bytes";
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
        return false;
    }
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        error =
            "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large";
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
