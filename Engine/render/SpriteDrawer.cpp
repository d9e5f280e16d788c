/*
 * Turns the sprite's local bounds into four world corners, pairs them with its uv rectangle and
 * adds them as one tinted quad. Without a sprite there is no source texture and no quad is added.
 */
#include "Engine/render/SpriteDrawer.h"

#include "Engine/objects/Transform.h"

namespace Engine {

const Texture* SpriteDrawer::SourceTexture() const {
    const Sprite* sprite = sprite_.Get();
    return sprite ? sprite->GetTexture() : nullptr;
}

SpriteDrawer::SpriteDrawer(const SpriteDrawer& other)
    : Drawer(other), sprite_(other.sprite_), color_(other.color_), flipX_(other.flipX_),
      flipY_(other.flipY_) {
    GeometryBuffer().ReserveQuads(1);
}

void SpriteDrawer::BuildGeometry(DrawGeometry& out) {
    const Sprite* sprite = sprite_.Get();
    if (sprite == nullptr) return;
    const Bounds local = sprite->LocalBounds();
    Vector3 lo = local.Min(), hi = local.Max();
    // Negating both edges mirrors about the pivot, the local origin: -1 to 3 becomes 1 to -3. The
    // uvs keep their order, so the picture turns with the corners.
    if (flipX_) {
        lo.x = -lo.x;
        hi.x = -hi.x;
    }
    if (flipY_) {
        lo.y = -lo.y;
        hi.y = -hi.y;
    }
    const Matrix4x4 world = LocalToWorldMatrix(GetTransform());
    const Vector3 corners[4] = {
        world.MapPointAffine({lo.x, lo.y, 0.0f}), world.MapPointAffine({hi.x, lo.y, 0.0f}),
        world.MapPointAffine({hi.x, hi.y, 0.0f}), world.MapPointAffine({lo.x, hi.y, 0.0f})};
    const Rect uv = sprite->UvRect();
    // Same order as the corners: bottom-left, bottom-right, top-right, top-left before any flip.
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}, {uv.x, uv.YMax()}};
    // One quad, always: the drawer's own buffer has its room from the start.
    out.ReserveQuads(1);
    out.AddQuad(corners, uvs, ToColor32(color_));
}

} // namespace Engine
