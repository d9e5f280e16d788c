/*
 * Keeps an object's drawn mesh up to date and tests screen points against it. Changes end in
 * SetVerticesDirty, which queues the visual with the interface; Rebuild later builds the stream,
 * lets rewriters alter it and copies it to the renderer. The renderer and enclosing surface are
 * found once and cached, the surface until the tree above changes. Hit tests work from rectangles,
 * not from the built mesh.
 */
#include "Engine/ui/Visual.h"

#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Ray.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/ClipRect.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/SurfaceRenderer.h"

#include <cmath>

namespace Engine {

void Visual::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

void Visual::SetMaterial(Material* material) {
    material_ = material;
    SetMaterialDirty();
}

void Visual::SetVerticesDirty() {
    dirty_ = true;
    // One place in the queue is enough for many changes. A disabled visual only keeps the dirty
    // flag, and OnEnable queues it later.
    if (queued_ || !IsActiveAndEnabled()) return;
    queued_ = true;
    GetHost().Ui().QueueVisual(*this);
}

SurfaceRenderer& Visual::Renderer() {
    if (SurfaceRenderer* renderer = renderer_.Get()) return *renderer;
    SurfaceRenderer* renderer = Owner().GetComponent<SurfaceRenderer>();
    if (renderer == nullptr) renderer = Owner().AddComponent<SurfaceRenderer>();
    renderer_ = renderer;
    return *renderer;
}

Surface* Visual::GetSurface() {
    // A search that found nothing is repeated at the next call, since the null reference fails
    // this test.
    if (!surfaceKnown_ || surface_.Get() == nullptr) {
        surface_ = Surface::Enclosing(Owner());
        surfaceKnown_ = true;
    }
    return surface_.Get();
}

void Visual::OnSurfaceTreeChanged() {
    surfaceKnown_ = false;
    SetVerticesDirty();
}

RectangleTransform* Visual::Frame() const { return Owner().GetRectangleTransform(); }

int Visual::Depth() { return Renderer().AbsoluteDepth(); }

void Visual::Awake() { Renderer(); }

void Visual::OnEnable() {
    surfaceKnown_ = false;
    SetVerticesDirty();
}

void Visual::OnDisable() {
    // If this stayed set, SetVerticesDirty would return early in OnEnable and the visual would
    // come back with the mesh cleared below.
    queued_ = false;
    if (SurfaceRenderer* renderer = renderer_.Get()) renderer->Clear();
}

void Visual::BuildMesh(VertexStream& stream) {
    const RectangleTransform* rect = Frame();
    if (rect == nullptr) return;
    const Engine::Rect r = rect->GetRect();
    stream.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), ToColor32(color_), {0.0f, 0.0f}, {1.0f, 1.0f});
}

void Visual::Rebuild() {
    // Both flags drop before the build, so a change made while building can queue another rebuild.
    queued_ = false;
    dirty_ = false;
    FillRenderer();
}

void Visual::FillRenderer() {
    stream_.Clear();
    BuildMesh(stream_);
    RewriteMesh(stream_);
    SurfaceRenderer& renderer = Renderer();
    renderer.SetMesh(stream_);
    renderer.SetTexture(MainTexture());
    renderer.SetMaterial(MaterialForRendering());
}

void Visual::RewriteMesh(VertexStream& stream) {
    SceneObject& object = Owner();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        auto* rewriter = dynamic_cast<MeshRewriter*>(component);
        if (rewriter == nullptr) continue;
        // Disabled behaviours are skipped; a rewriter that is not a Behaviour has no such switch
        // and runs.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component);
            behaviour && !behaviour->IsActiveAndEnabled())
            continue;
        rewriter->RewriteMesh(stream);
    }
}

bool ScreenToLocal(const RectangleTransform& rect, Vector2 screenPoint, const Camera* camera,
                   Vector2& local) {
    const Matrix4x4 toLocal = Interface::WorldMatrix(rect).Inverse();
    if (camera == nullptr) {
        // Without a camera, screen pixels serve as world coordinates at z = 0, matching how
        // Surface::Place centres a root surface.
        const Vector3 p = toLocal.MapPoint({screenPoint.x, screenPoint.y, 0.0f});
        local = {p.x, p.y};
        return true;
    }
    const Ray ray = camera->RayAtScreen({screenPoint.x, screenPoint.y, 0.0f});
    const Vector3 origin = toLocal.MapPoint(ray.origin);
    const Vector3 direction = toLocal.MapVector(ray.direction);
    // In local space the rectangle lies in z = 0, so a ray with almost no z direction runs along
    // the plane and gives no usable crossing.
    if (std::fabs(direction.z) < 1e-9f) return false;
    // An origin at z = -10 with direction z = 2 crosses at t = 5; a negative t means the plane is
    // behind the ray's start.
    const float t = -origin.z / direction.z;
    if (t < 0.0f) return false;
    local = {origin.x + direction.x * t, origin.y + direction.y * t};
    return true;
}

bool Visual::Hit(Vector2 screenPoint, const Camera* camera) {
    const RectangleTransform* rect = Frame();
    if (rect == nullptr) return false;
    Vector2 local;
    if (!ScreenToLocal(*rect, screenPoint, camera, local) || !rect->ContainsLocal(local)) return false;
    if (maskable_) {
        // Starts at the parent, so a clip rectangle on the visual's own object does not cut it.
        // One enabled clip that misses the point is enough to refuse the hit.
        for (const Transform* at = rect->Parent(); at != nullptr; at = at->Parent()) {
            const SceneObject& owner = at->Owner();
            const auto* clip = owner.GetComponent<ClipRect>();
            const auto* clipRect = owner.GetRectangleTransform();
            if (clip == nullptr || !clip->IsActiveAndEnabled() || clipRect == nullptr) continue;
            Vector2 clipLocal;
            if (!ScreenToLocal(*clipRect, screenPoint, camera, clipLocal) ||
                !clipRect->ContainsLocal(clipLocal))
                return false;
        }
    }
    return AcceptsHit(local);
}

} // namespace Engine
