#pragma once

#include "Engine/core/Color.h"
#include "Engine/render/Drawer.h"
#include "Engine/render/Sprite.h"

namespace Engine {

// Draws one sprite as a quad in the object's plane, tinted by a colour.
class SpriteDrawer : public Drawer {
public:
    // The one quad's room is made with the drawer, so its first frame needs none.
    SpriteDrawer() { GeometryBuffer().ReserveQuads(1); }
    explicit SpriteDrawer(Sprite* sprite) : sprite_(sprite) { GeometryBuffer().ReserveQuads(1); }
    SpriteDrawer(const SpriteDrawer& other);

    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    const Texture* SourceTexture() const override;

protected:
    void BuildGeometry(DrawGeometry& out) override;

private:
    Ref<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace Engine
