/*
 * Turns a pointer position into hit records for the visuals of one surface. Raycast rejects points
 * outside the viewport, has Candidates walk the object tree and filter what it finds, sorts the
 * survivors by falling depth, and passes them to AppendVisualHits, which works out distances and
 * fills in the records. The two member lists are emptied and refilled by each raycast that gets
 * that far, so they serve as reused storage and carry no result over. A raycaster is registered
 * with the host's interface while it is enabled.
 */
#include "Engine/ui/Raycaster.h"

#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Ray.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "Engine/ui/Visual.h"

#include "Engine/ui/StableSort.h"

#include <algorithm>

namespace Engine {

namespace {
// Walks depth first, a parent before its children, so visuals of equal depth reach the later
// stable sort in tree order. An inactive object ends the walk for its whole subtree.
void Collect(Transform& node, Surface& surface, std::vector<Visual*>& out) {
    SceneObject& object = node.Owner();
    if (!object.ActiveInTree()) return;
    // This check has its own loop ahead of the collecting one: a nested surface must be found
    // before any visual of the same object is added.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        // A nested surface with its own raycaster answers for its own tree.
        if (auto* nested = dynamic_cast<Surface*>(component);
            nested && nested != &surface && nested->IsActiveAndEnabled() && object.GetComponent<Raycaster>())
            return;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* visual = dynamic_cast<Visual*>(object.ComponentAt(i));
            visual && visual->IsActiveAndEnabled())
            out.push_back(visual);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Collect(*node.GetChild(i), surface, out);
}
} // namespace

void Raycaster::OnEnable() { GetHost().Ui().Register(*this); }

void Raycaster::OnDisable() {
    // With no current host there is no registry to leave, so disabling then does nothing.
    if (Host* host = Host::CurrentOrNull()) host->Ui().Unregister(*this);
}

bool GroupsBlockRaycasts(const Visual& visual) { return InterfaceGroup::Of(visual.Owner()).blocksRaycasts; }

Surface* VisualRaycaster::GetSurface() const { return Owner().GetComponent<Surface>(); }

Camera* VisualRaycaster::EventCamera() const {
    const Surface* surface = GetSurface();
    return surface ? surface->EventCamera() : nullptr;
}

// An overlay ranks by its surface's sort order; any other surface, or none, gives the base class's
// smallest int.
int VisualRaycaster::SortOrderPriority() const {
    const Surface* surface = GetSurface();
    if (surface && surface->Mode() == SurfaceMode::Overlay) return surface->SortOrder();
    return Raycaster::SortOrderPriority();
}

int VisualRaycaster::RenderOrderPriority() const {
    const Surface* surface = GetSurface();
    if (surface && surface->Mode() == SurfaceMode::Overlay) return surface->SortOrder();
    return Raycaster::RenderOrderPriority();
}

void VisualRaycaster::Candidates(Surface& surface, Vector2 point, const Camera* camera,
                                 std::vector<Visual*>& out) {
    // Only the scratch list is emptied here. Results are appended to `out`, which the caller
    // clears.
    scratch_.clear();
    Collect(surface.GetTransform(), surface, scratch_);
    for (Visual* visual : scratch_) {
        // The simple flags come first, so the hit test and the group lookup run only for visuals
        // that can still count. A negative depth marks a visual that has not been drawn.
        if (!visual->RaycastTarget() || visual->Depth() < 0 || visual->Renderer().Cull()) continue;
        if (!visual->Hit(point, camera) || !GroupsBlockRaycasts(*visual)) continue;
        out.push_back(visual);
    }
}

void VisualRaycaster::Raycast(const PointerData& data, std::vector<HitRecord>& results) {
    Surface* surface = GetSurface();
    if (surface == nullptr || !surface->IsActiveAndEnabled()) return;
    const Camera* camera = EventCamera();
    const Drawing& drawing = GetHost().Draw();
    // Without a camera the viewport is the whole screen: x = 960 on a 1920 wide screen gives 0.5.
    // A camera replaces this with its own conversion. Both ends of the 0 to 1 range count as
    // inside.
    Vector2 viewport{data.position.x / static_cast<float>(drawing.ScreenWidth()),
                     data.position.y / static_cast<float>(drawing.ScreenHeight())};
    if (camera) {
        const Vector3 v = camera->ViewPointAtScreen({data.position.x, data.position.y, 0.0f});
        viewport = {v.x, v.y};
    }
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) return;
    std::vector<Visual*>& sorted = sorted_;
    sorted.clear();
    Candidates(*surface, data.position, camera, sorted);
    // The comparison is strict, so equal depths keep their tree order: 2, 5, 5 becomes 5, 5, 2
    // with the two fives not swapped.
    StableSortInPlace(sorted, [](Visual* a, Visual* b) { return a->Depth() > b->Depth(); });
    AppendVisualHits(*this, *surface, data, camera, sorted.data(), sorted.size(), ignoreReversed_, results);
}

void AppendVisualHits(Raycaster& module, Surface& surface, const PointerData& data, const Camera* camera,
                      Visual* const* sorted, std::size_t count, bool ignoreReversed,
                      std::vector<HitRecord>& results) {
    for (std::size_t i = 0; i < count; ++i) {
        Visual* visual = sorted[i];
        const Transform& transform = visual->GetTransform();
        const Vector3 forward = transform.Forward();
        const Vector3 viewForward = camera ? camera->GetTransform().Forward() : Vector3{0.0f, 0.0f, 1.0f};
        // Without a camera the viewer looks along +z. A visual turned half round has forward (0,
        // 0, -1), a dot product of -1, and is skipped; one seen exactly edge-on gives 0 and is
        // skipped too.
        if (ignoreReversed && Vector3::Dot(forward, viewForward) <= 0.0f) continue;
        float distance = 0.0f;
        Vector3 world = transform.Position();
        if (camera && surface.Mode() != SurfaceMode::Overlay) {
            // Intersects the pointer's ray with the visual's plane. With the plane at z = 10 and a
            // ray from z = 0 along +z, the distance is 10 / 1 = 10. A ray parallel to the plane
            // would divide by zero, so it gets distance 0 and the ray's origin as its point.
            const Ray ray = camera->RayAtScreen({data.position.x, data.position.y, 0.0f});
            const float along = Vector3::Dot(forward, ray.direction);
            distance =
                along != 0.0f ? Vector3::Dot(forward, transform.Position() - ray.origin) / along : 0.0f;
            if (distance < 0.0f) continue;
            world = ray.origin + ray.direction * distance;
        }
        HitRecord hit;
        hit.gameObject = &visual->Owner();
        hit.module = &module;
        hit.distance = distance;
        // The index counts hits already in the shared list, including those from raycasters asked
        // earlier, so it records the order of arrival.
        hit.index = static_cast<int>(results.size());
        hit.depth = visual->Depth();
        hit.sortingLayer = surface.DrawLayer();
        hit.sortingOrder = surface.SortOrder();
        hit.worldPosition = world;
        hit.screenPosition = data.position;
        results.push_back(hit);
    }
}

} // namespace Engine
