#pragma once

#include "Engine/render/ImageCodec.h"

#include <cstdint>
#include <span>

namespace Engine {

// The kind of PNG the game's own content is: 8-bit RGBA rows, not interlaced, with no chunk
// that changes the colours. Such a file is inflated in one call by a fast whole-buffer inflater
// and its rows are unfiltered in place, several times faster than the general decoder.
// True with `out` filled; false, with `out` emptied, for any other file or any fault on the
// way, which the general decoder then reads (so a damaged file gets its reason from there).
bool DecodePlainPng(std::span<const std::uint8_t> bytes, DecodedImage& out);

// A PNG field: four bytes, most significant first.
inline std::uint32_t PngNumber(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}
// The same, bottom row first, in the texels' own memory.
bool DecodePlainPngTexels(std::span<const std::uint8_t> bytes, DecodedTexels& out);

} // namespace Engine
