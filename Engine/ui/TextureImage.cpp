/*
 * Draws a texture, or a part of it, as one quad over the object's rectangle.
 */
#include "Engine/ui/TextureImage.h"

#include "Engine/objects/RectangleTransform.h"

namespace Engine {

void TextureImage::SetTexture(Texture* texture) {
    if (texture_.Get() == texture) return;
    texture_ = texture;
    SetVerticesDirty();
}

void TextureImage::SetUvRect(Engine::Rect rect) {
    if (rect == uvRect_) return;
    uvRect_ = rect;
    // The uvs are baked into the vertices, so a new part needs a new mesh.
    SetVerticesDirty();
}

void TextureImage::BuildMesh(VertexStream& stream) {
    const RectangleTransform* rect = Frame();
    if (rect == nullptr) return;
    const Engine::Rect r = rect->GetRect();
    // A uv rectangle of (0, 0, 0.5, 1) stretches the texture's left half over the whole frame.
    stream.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), ToColor32(GetColor()), uvRect_.Min(),
                   uvRect_.Max());
}

} // namespace Engine
