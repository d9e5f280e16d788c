#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Material.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "Engine/ui/VertexStream.h"

namespace Engine {

class Camera;
class Material;
class RectangleTransform;
class Surface;
class SurfaceRenderer;
class Texture;

// Something an interface object draws. A change marks it dirty; the interface rebuilds every
// dirty visual once per frame, before drawing: the visual fills its vertex stream, the mesh
// rewriters on its object rewrite it in component order, and the result goes to its renderer.
class Visual : public Behaviour, public RectWatcher {
public:
    Visual() = default;
    Visual(const Visual&) = default;

    Color GetColor() const { return color_; }
    void SetColor(Color color);
    // Whether pointer raycasts can hit it.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // Cut to enclosing clip rectangles (drawing and hits).
    bool Maskable() const { return maskable_; }
    void SetMaskable(bool value) { maskable_ = value; }
    Material* GetMaterial() const { return material_.Get(); }
    virtual void SetMaterial(Material* material);
    // What the renderer draws with (by default the visual's own material).
    virtual Material* MaterialForRendering() const { return material_.Get(); }
    // The picture the mesh samples; nullptr draws plain colour.
    virtual Texture* MainTexture() const { return nullptr; }

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty() { Visual::SetVerticesDirty(); }
    void MarkAllChanged() { SetVerticesDirty(); }
    bool IsDirty() const { return dirty_; }

    // Builds the mesh now (the interface calls this for each dirty visual).
    void Rebuild();

    SurfaceRenderer& Renderer();
    Surface* GetSurface();
    RectangleTransform* Frame() const;
    // The depth it was last drawn at, -1 before the first draw.
    int Depth();

    // Whether a screen point seen through `camera` (nullptr for screen space) falls on this
    // visual: inside its rectangle and every enclosing clip rectangle, and accepted by
    // `AcceptsHit`.
    bool Hit(Vector2 screenPoint, const Camera* camera);

    void OnRectChanged() override { SetVerticesDirty(); }
    void OnSurfaceTreeChanged() override;
    void OnParentChanged() override { SetVerticesDirty(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fills the stream with the mesh in local space; by default a quad over the rectangle.
    virtual void BuildMesh(VertexStream& stream);
    // Builds, rewrites and hands the mesh, texture and material to the renderer; a visual that
    // draws through another object's renderer replaces this.
    virtual void FillRenderer();
    // Lets the mesh rewriters on the object rewrite the stream, in component order.
    void RewriteMesh(VertexStream& stream);
    // A visual's own say in a hit at a local point (an image can refuse transparent parts).
    virtual bool AcceptsHit(Vector2 local) const {
        (void)local;
        return true;
    }

private:
    friend class Interface;

    Color color_ = Color::White();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    FreshOnCopy<bool> dirty_;
    FreshOnCopy<bool> queued_;
    Ref<Material> material_;
    FreshOnCopy<Ref<SurfaceRenderer>> renderer_;
    FreshOnCopy<Ref<Surface>> surface_;
    FreshOnCopy<bool> surfaceKnown_;
    FreshOnCopy<VertexStream> stream_;
};

// A screen point in the plane of `rect` (local units), seen through `camera` or in screen
// space; false when the point's ray misses the plane.
bool ScreenToLocal(const RectangleTransform& rect, Vector2 screenPoint, const Camera* camera, Vector2& local);

} // namespace Engine
