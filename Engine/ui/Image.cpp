/*
 * Supplies a textured or plain rectangle and decides which points on it count as hits. Setters
 * mark the vertices dirty when a value really changes. BuildMesh and AcceptsHit both go through
 * DrawnArea and SpriteUv, so the pixel tested is the pixel drawn; a change to either helper moves
 * both together.
 */
#include "Engine/ui/Image.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/Texture.h"

#include <algorithm>

namespace Engine {

void Image::SetSprite(Sprite* sprite) {
    if (sprite_.Get() == sprite) return;
    sprite_ = sprite;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    if (value == preserveAspect_) return;
    preserveAspect_ = value;
    SetVerticesDirty();
}

Texture* Image::MainTexture() const {
    const Sprite* sprite = sprite_.Get();
    return sprite ? sprite->GetTexture() : nullptr;
}

Engine::Rect Image::SpriteUv() const {
    const Sprite* sprite = sprite_.Get();
    return sprite && sprite->GetTexture() ? sprite->UvRect() : Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

// Fits the picture inside the rectangle and centres it. A 200x100 picture in a 100x100 area has
// aspect 2 against 1, so the height becomes 50 and y moves up by 25; a 50x100 picture gets width
// 50 and x moves by 25. The height checks keep both divisions from dividing by zero.
Engine::Rect Image::DrawnArea() const {
    const RectangleTransform* rect = Frame();
    Engine::Rect area = rect ? rect->GetRect() : Engine::Rect();
    const Sprite* sprite = sprite_.Get();
    if (!preserveAspect_ || sprite == nullptr || sprite->TextureRect().height <= 0.0f || area.height <= 0.0f)
        return area;
    const float pictureAspect = sprite->TextureRect().width / sprite->TextureRect().height;
    const float areaAspect = area.width / area.height;
    if (pictureAspect > areaAspect) {
        const float height = area.width / pictureAspect;
        area.y += (area.height - height) * 0.5f;
        area.height = height;
    } else {
        const float width = area.height * pictureAspect;
        area.x += (area.width - width) * 0.5f;
        area.width = width;
    }
    return area;
}

void Image::BuildMesh(VertexStream& stream) {
    if (Frame() == nullptr) return;
    const Engine::Rect area = DrawnArea();
    const Engine::Rect uv = SpriteUv();
    stream.AddRect(area.XMin(), area.YMin(), area.XMax(), area.YMax(), ToColor32(GetColor()), uv.Min(),
                   uv.Max());
}

// Without a texture or with an empty area there is no alpha to read, so the hit stands. With a
// threshold of 0.5, alpha 127 (0.498) is refused and 128 (0.502) accepted.
bool Image::AcceptsHit(Vector2 local) const {
    if (hitAlphaThreshold_ <= 0.0f) return true;
    const Texture* texture = MainTexture();
    const Engine::Rect area = DrawnArea();
    if (texture == nullptr || area.width <= 0.0f || area.height <= 0.0f) return true;
    const Engine::Rect uv = SpriteUv();
    const float u = uv.x + (local.x - area.x) / area.width * uv.width;
    const float v = uv.y + (local.y - area.y) / area.height * uv.height;
    return static_cast<float>(texture->SampleNearest(u, v).a) / 255.0f >= hitAlphaThreshold_;
}

} // namespace Engine
