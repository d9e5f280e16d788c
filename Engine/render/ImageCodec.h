#pragma once

#include "Engine/core/Color32.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Texture;

// The game's largest picture is 2048 pixels on a side; this leaves room and keeps a decoded
// picture within 64 MB.
inline constexpr int kLargestPictureSide = 4096;

// Decoded RGBA8 rows, top row first, as image files store them.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decoded texels, bottom row first, as textures hold them.
struct DecodedTexels {
    int width = 0;
    int height = 0;
    std::vector<Color32> texels;
};

// PNG or JPEG bytes to RGBA8. Answers false with the reason in `error`; any other format, and
// pictures larger than 4096 pixels on a side, are refused before any pixel memory is taken.
bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
// The same, in texture order: a plain PNG is inflated into the texels' own memory and turned
// over there, so a picture for a texture is held once on its way.
bool DecodeTexels(std::span<const uint8_t> bytes, DecodedTexels& out, std::string& error);

// The texture as PNG bytes (top row first in the file).
std::vector<uint8_t> EncodePng(const Texture& texture);
// Writes the texture as a PNG file; false with a log error when the file cannot be written.
bool WritePng(const Texture& texture, const std::string& path);

} // namespace Engine
