#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Engine {
class Sprite;
class Texture;
} // namespace Engine

namespace Quabb {

// The game's drawn pictures from the content bundle, by their path under the content folder
// ("Pictures/Forms/Fish.png"), with the bundle's pivot and pixels per unit. Sprites are made
// once per host. None when the bundle or the picture cannot be found (the reason is logged
// once by the bundle), so callers can draw something plainer instead.
class BundlePictures {
public:
    static Engine::Texture* Texture(std::string_view path);
    // The picture's file as the bundle holds it (valid while the bundle is loaded), for a
    // picture that is only read to make another: no cache keeps its pixels.
    static std::optional<std::span<const std::uint8_t>> EncodedBytes(std::string_view path);
    static Engine::Sprite* Sprite(std::string_view path);
    // A part of the picture, in its pixels from the bottom left; the pivot is a fraction of
    // that part, and the bundle's pixels per unit are kept.
    static Engine::Sprite* Slice(std::string_view path, int x, int width, float pivotX, float pivotY);
    // Whether the bundle holds the game's pictures at all (looked up once per host).
    static bool Available();
};

} // namespace Quabb
