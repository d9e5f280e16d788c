#pragma once

#include "Engine/core/Bounds.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Asset.h"
#include "Engine/render/Texture.h"

namespace Engine {

// A rectangle of a texture drawn as a quad: `rect` in texture pixels, the pivot in pixels
// from the rectangle's bottom-left corner, and how many pixels make one world unit.
class Sprite : public Asset {
public:
    // `pivot` is normalised (0.5, 0.5 is the centre). A rectangle outside the texture is cut
    // to it; pixels per unit of 0 or less become 100.
    static Sprite* Create(Texture* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f);

    Texture* GetTexture() const { return texture_.Get(); }
    const Rect& TextureRect() const { return rect_; }
    // In pixels from the rectangle's bottom-left corner.
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The quad in local units (the pivot at the origin).
    Bounds LocalBounds() const;
    // The rectangle in uv units of its texture.
    Rect UvRect() const;

protected:
    Sprite(Texture* texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit)
        : Asset("Sprite"), texture_(texture), rect_(rect), pivot_(pivotPixels),
          pixelsPerUnit_(pixelsPerUnit) {}

private:
    Ref<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

} // namespace Engine
