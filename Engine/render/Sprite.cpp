/*
 * Cuts a sprite's rectangle to its texture once, at creation, then derives the local quad and the
 * uv rectangle from the stored pixels. The current drawing adopts each new sprite, and callers get
 * a plain pointer.
 */
#include "Engine/render/Sprite.h"

#include "Engine/render/Drawing.h"

#include <algorithm>

namespace Engine {

Sprite* Sprite::Create(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (texture != nullptr) {
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        const float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
        // The lower bound x0 keeps the width from going negative. On a 64 pixel wide texture, x 50
        // with width 30 becomes 50 to 64, width 14.
        const float x1 = std::clamp(rect.XMax(), x0, w), y1 = std::clamp(rect.YMax(), y0, h);
        rect = Rect::FromMinMax(x0, y0, x1, y1);
    }
    // Written as a negation so that NaN also becomes 100.
    if (!(pixelsPerUnit > 0.0f)) pixelsPerUnit = 100.0f;
    // Taken after the cut: pivot 0.5 of width 14 is 7 pixels.
    const Vector2 pivotPixels{pivot.x * rect.width, pivot.y * rect.height};
    return CurrentDrawing().Adopt(
        std::unique_ptr<Sprite>(new Sprite(texture, rect, pivotPixels, pixelsPerUnit)));
}

Bounds Sprite::LocalBounds() const {
    Bounds bounds;
    const Vector3 lo{-pivot_.x / pixelsPerUnit_, -pivot_.y / pixelsPerUnit_, 0.0f};
    bounds.SetMinMax(lo, lo + Vector3{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0.0f});
    return bounds;
}

Rect Sprite::UvRect() const {
    const Texture* texture = texture_.Get();
    if (texture == nullptr) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

} // namespace Engine
