#pragma once

// The check shared by the picture decoder's fuzz target and the normal tests that replay its
// seeds: any bytes are either refused with a reason or give a picture of 1 to 4096 pixels on
// a side with four bytes for each pixel.
#include "Engine/render/ImageCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    if (!Engine::DecodeImage(std::span<const std::uint8_t>(data, size), image, error)) {
        if (error.empty()) Fail("a refusal without a reason");
        return;
    }
    if (image.width < 1 || image.height < 1 || image.width > 4096 || image.height > 4096)
        Fail("a size beyond the limit");
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        Fail("pixel bytes that do not match the size");
}

} // namespace ImageCodecFuzz
