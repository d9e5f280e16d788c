#pragma once

// The check shared by the picture decoder's fuzz target and the normal tests that replay its
// seeds: any bytes are either refused with a reason or give a picture of 1 to 4096 pixels on
// a side with four bytes for each pixel.
#include "Engine/render/ImageCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace ImageCodecFuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "picture check failed: %s\n", what);
    std::abort();
}

inline void Run(const std::uint8_t* data, std::size_t size) {
    Engine::DecodedImage image;
    std::string error;
    const std::span<const std::uint8_t> bytes(data, size);
    // The texel path answers as the picture path does, with the same rows turned over.
    Engine::DecodedTexels texels;
    std::string texelError;
    const bool texelsDecoded = Engine::DecodeTexels(bytes, texels, texelError);
    if (!Engine::DecodeImage(bytes, image, error)) {
        if (error.empty()) Fail("a refusal without a reason");
        if (texelsDecoded || texelError != error)
            Fail("texels decoded or refused otherwise than the picture");
        return;
    }
    if (!texelsDecoded || texels.width != image.width || texels.height != image.height)
        Fail("texels of another size");
    for (int row = 0; row < image.height; ++row) {
        const std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(row) * image.width * 4;
        const Engine::Color32* bottom =
            texels.texels.data() + static_cast<std::size_t>(image.height - 1 - row) * image.width;
        if (std::memcmp(top, bottom, static_cast<std::size_t>(image.width) * 4) != 0)
            Fail("texels that differ from the picture");
    }
    if (image.width < 1 || image.height < 1 || image.width > 4096 || image.height > 4096)
        Fail("a size beyond the limit");
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        Fail("pixel bytes that do not match the size");
}

} // namespace ImageCodecFuzz
