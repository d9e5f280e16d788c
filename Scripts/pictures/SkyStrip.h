#pragma once

#include "Engine/render/ImageCodec.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Quabb {

// The sky strip the menu and the game scroll: the bundle's sky gradient, clouds and two rows of
// hills as one square picture that repeats sideways, resampled smoothly once at `size` texels a
// side (the screen's height, so it is drawn a texel a pixel, as plain row copies).
// It is a pure function of the four layer pictures.
class SkyStrip {
public:
    // The encoded pictures of the layers, back to front.
    struct Layers {
        std::span<const std::uint8_t> gradient, clouds, hillsFar, hillsNear;
    };

    // The strip's texels, bottom row first; none when a layer does not decode.
    static std::optional<Engine::DecodedTexels> Make(const Layers& layers, int size);

    // The strip of the bundle's layers; none without the bundle or with a damaged layer.
    static std::optional<Engine::DecodedTexels> FromBundle(int size);
};

} // namespace Quabb
