#pragma once

#include <array>

namespace Engine {
class Texture;
}

namespace Vexo::Helpers {

class ImageHelper {
public:
    // A new texture (same name) of the inclusive box around the pixels whose alpha is not 0;
    // pixel (x, y) of the box lands at (x - left, y - bottom). A texture without any such
    // pixel has nothing to keep: nullptr.
    static Engine::Texture* CreateTrimmed(const Engine::Texture& texture);
    // [w, h] with the longer side `scale` and the other in proportion, truncated.
    static std::array<int, 2> GetScaledSize(int width, int height, int scale);
};

} // namespace Vexo::Helpers
