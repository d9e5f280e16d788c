#pragma once

#include "Engine/core/Rect.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "Engine/ui/Visual.h"

namespace Engine {

class Sprite;

// A picture (a sprite's part of its texture) stretched over the rectangle, or plain colour
// without one; optionally keeping the picture's aspect inside the rectangle.
class Image : public Visual {
public:
    Image() = default;
    Image(const Image&) = default;

    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    // Hits on pixels with alpha below this are refused (0: every pixel of the rectangle hits).
    float HitAlphaThreshold() const { return hitAlphaThreshold_; }
    void SetHitAlphaThreshold(float threshold) { hitAlphaThreshold_ = threshold; }

    Texture* MainTexture() const override;
    // The sprite's part of its texture in uvs (0..1 without a sprite).
    Engine::Rect SpriteUv() const;

protected:
    void BuildMesh(VertexStream& stream) override;
    bool AcceptsHit(Vector2 local) const override;

private:
    Engine::Rect DrawnArea() const;

    Ref<Sprite> sprite_;
    bool preserveAspect_ = false;
    float hitAlphaThreshold_ = 0.0f;
};

} // namespace Engine
