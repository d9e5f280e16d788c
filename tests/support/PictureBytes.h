#pragma once

// PNG and JPEG files built in memory for tests, from a test pattern of the given size.

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

namespace TestSupport {

// RGBA rows of a pattern that changes with every byte, so a lost or moved byte shows.
inline std::vector<std::uint8_t> PatternPixels(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7);
    return rgba;
}

inline void AppendPictureBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

inline std::vector<std::uint8_t> PatternPng(int width, int height) {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> rgba = PatternPixels(width, height);
    stbi_write_png_to_func(&AppendPictureBytes, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

inline std::vector<std::uint8_t> PatternJpeg(int width, int height) {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> rgba = PatternPixels(width, height);
    stbi_write_jpg_to_func(&AppendPictureBytes, &out, width, height, 4, rgba.data(), 90);
    return out;
}

} // namespace TestSupport
