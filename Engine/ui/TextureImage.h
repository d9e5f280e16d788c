#pragma once

#include "Engine/core/Rect.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Visual.h"

namespace Engine {

// A whole texture (or the part `uvRect` picks, which may leave 0..1 to repeat) over the rectangle.
class TextureImage : public Visual {
public:
    TextureImage() = default;
    TextureImage(const TextureImage&) = default;

    Texture* GetTexture() const { return texture_.Get(); }
    void SetTexture(Texture* texture);
    Engine::Rect UvRect() const { return uvRect_; }
    void SetUvRect(Engine::Rect rect);

    Texture* MainTexture() const override { return texture_.Get(); }

protected:
    void BuildMesh(VertexStream& stream) override;

private:
    Ref<Texture> texture_;
    Engine::Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
