#pragma once

#include "Engine/core/Color.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Material.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/VertexStream.h"

namespace Engine {

class Material;
class Texture;

// What one interface object draws: the mesh its visual built (local space), the material and
// picture, a colour and alpha multiplied in, a cull flag, and the depth it was last drawn at
// (-1 before the first draw). The interface fills the depth while drawing.
class SurfaceRenderer : public Component {
public:
    SurfaceRenderer() = default;
    SurfaceRenderer(const SurfaceRenderer&) = default;

    // The copy keeps the stream's room, so it grows only when the visual's own mesh grows.
    void SetMesh(const VertexStream& stream) {
        vertices_.reserve(stream.Vertices().capacity());
        indices_.reserve(stream.Indices().capacity());
        vertices_ = stream.Vertices();
        indices_ = stream.Indices();
    }
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    Material* GetMaterial() const { return material_.Get(); }
    void SetMaterial(Material* material) { material_ = material; }
    Texture* GetTexture() const { return texture_.Get(); }
    void SetTexture(Texture* texture) { texture_ = texture; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool Cull() const { return cull_; }
    void SetCull(bool cull) { cull_ = cull; }
    int AbsoluteDepth() const { return depth_; }

private:
    friend class Interface;

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    Ref<Material> material_;
    Ref<Texture> texture_;
    Color color_ = Color::White();
    float alpha_ = 1.0f;
    bool cull_ = false;
    int depth_ = -1;
};

} // namespace Engine
