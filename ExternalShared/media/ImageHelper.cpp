/*
 * Crops a texture to its visible pixels and fits a size to a given longer side. Cropping scans the
 * pixels once for their bounds, then copies that box row by row into a new texture, leaving the
 * source unchanged.
 */
#include "ExternalShared/media/ImageHelper.h"

#include "Engine/render/Texture.h"

#include <vector>

namespace Vexo::Helpers {

Engine::Texture* ImageHelper::CreateTrimmed(const Engine::Texture& texture) {
    const int width = texture.Width();
    const int height = texture.Height();
    const Engine::Color32* pixels = texture.Data();
    // The bounds start inverted, so the first visible pixel replaces all four; right stays -1 when
    // there is none.
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y) {
        const Engine::Color32* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            if (row[x].a == 0) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < bottom) bottom = y;
            // Rows are visited in rising order, so the last assignment is the highest visible row.
            top = y;
        }
    }
    if (right < 0) return nullptr;
    // Both edges belong to the box, hence the + 1: left 2 and right 5 make a width of 4.
    const int w = right - left + 1;
    const int h = top - bottom + 1;
    std::vector<Engine::Color32> box(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const Engine::Color32* source =
            pixels + static_cast<std::size_t>(y + bottom) * static_cast<std::size_t>(width) + left;
        std::copy(source, source + w, box.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    Engine::Texture* trimmed = Engine::Texture::Create(w, h, texture.Name());
    trimmed->SetPixels32(box);
    trimmed->Apply();
    return trimmed;
}

std::array<int, 2> ImageHelper::GetScaledSize(int width, int height, int scale) {
    if (width < height)
        return {static_cast<int>(static_cast<float>(width) *
                                 (static_cast<float>(scale) / static_cast<float>(height))),
                scale};
    // Width is at least height here, so a 0 would be the divisor below. Otherwise 200 x 100 at
    // scale 50 gives 50 x 25; equal sides also take this path.
    if (width == 0) return {scale, 0};
    return {scale, static_cast<int>(static_cast<float>(height) *
                                    (static_cast<float>(scale) / static_cast<float>(width)))};
}

} // namespace Vexo::Helpers
