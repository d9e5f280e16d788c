#pragma once

#include "Engine/core/Bounds.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Matrix4x4.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/DrawGeometry.h"
#include "Engine/render/Material.h"

#include <string_view>

namespace Engine {

class Transform;
class Texture;

// The world matrix of a transform: its chain of local translation, rotation and scale.
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

// Something cameras draw: geometry in world units with a material, sorted by sorting layer,
// then order in the layer, then the material's render queue, then distance (far first), then
// creation. Drawn while enabled and active; cameras see it when its layer is in their mask.
class Drawer : public Behaviour {
public:
    ~Drawer() override;

    // The shared material; without one the host's default (alpha blend) is used.
    Material* SharedMaterial() const { return material_.Get(); }
    void SetSharedMaterial(Material* material) { material_ = material; }
    // A material of this drawer's own, copied from the shared one the first time it is asked for.
    Material* OwnMaterial();

    // A sorting layer id (see DrawLayers); unknown ids sort as the default layer.
    int DrawLayerId() const { return sortingLayer_; }
    void SetDrawLayerId(int id) { sortingLayer_ = id; }
    void SetDrawLayerName(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Seen by a camera in the last frame drawn.
    bool IsVisible() const { return visible_; }
    // World bounds as of the last geometry build.
    const Bounds& WorldBounds() const { return bounds_; }

    // Geometry in world units; built at most once per drawn frame.
    const DrawGeometry& Geometry(int frame);
    // The texture drawn in place of the material's main texture, if any (a sprite's texture).
    virtual const Texture* SourceTexture() const { return nullptr; }

protected:
    Drawer() = default;
    Drawer(const Drawer&) = default;

    void OnEnable() override;
    void OnDisable() override;
    virtual void BuildGeometry(DrawGeometry& out) = 0;
    // The drawer's kept geometry, for drawers that size it ahead.
    DrawGeometry& GeometryBuffer() { return geometry_; }

private:
    friend class Drawing;
    Ref<Material> material_;
    FreshOnCopy<Ref<Material>> ownMaterial_;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    FreshOnCopy<DrawGeometry> geometry_;
    FreshOnCopy<Bounds> bounds_;
    FreshOnCopy<int, -1> builtFrame_;
    FreshOnCopy<bool> visible_;
    FreshOnCopy<bool> seen_;
    FreshOnCopy<uint64_t> sequence_;
};

} // namespace Engine
