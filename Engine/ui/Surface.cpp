/*
 * Finds which surface governs an object and lays a root surface over the screen. Lookups climb the
 * transform parents and count only active, enabled surfaces, so disabling one hands its tree to
 * the next above. Sort order and scale are resolved through that chain at each call, not cached.
 * Enabling or disabling registers with the interface and notifies the watchers, so cached surfaces
 * can be dropped.
 */
#include "Engine/ui/Surface.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/Interface.h"

#include <cmath>

namespace Engine {

namespace {
Surface* EnabledSurfaceOn(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* surface = dynamic_cast<Surface*>(object.ComponentAt(i));
        if (surface != nullptr && surface->IsActiveAndEnabled()) return surface;
    }
    return nullptr;
}
} // namespace

Surface* Surface::Enclosing(const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (Surface* surface = EnabledSurfaceOn(at->Owner())) return surface;
    }
    return nullptr;
}

// The search starts at the parent because Enclosing also looks at the object it is given, and this
// surface would find itself.
bool Surface::IsRoot() const {
    const Transform* parent = GetTransform().Parent();
    return parent == nullptr || Enclosing(parent->Owner()) == nullptr;
}

Surface* Surface::RootSurface() {
    Surface* root = this;
    for (Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        // Keeps overwriting on the way up, so the outermost enabled surface wins.
        if (Surface* surface = EnabledSurfaceOn(at->Owner())) root = surface;
    }
    return root;
}

// Recursion climbs one enclosing surface at a time and ends at a root or at the first surface that
// overrides sorting, whose own number then counts for those below it.
int Surface::SortOrder() const {
    if (IsRoot() || overrideSorting_) return sortOrder_;
    const Transform* parent = GetTransform().Parent();
    const Surface* above = parent ? Enclosing(parent->Owner()) : nullptr;
    return above ? above->SortOrder() : sortOrder_;
}

float Surface::ScaleFactor() const {
    if (IsRoot()) return scaleFactor_;
    return const_cast<Surface*>(this)->RootSurface()->scaleFactor_;
}

void Surface::SetScaleFactor(float factor) {
    // A zero or broken factor would make every size infinite.
    if (!std::isfinite(factor) || factor <= 0.0f) return;
    scaleFactor_ = factor;
}

Camera* Surface::EventCamera() const {
    switch (mode_) {
    case SurfaceMode::Overlay:
        return nullptr;
    case SurfaceMode::CameraSpace:
        return camera_.Get();
    case SurfaceMode::WorldSpace: {
        // World space falls back to the main camera, and gives nullptr when there is no current
        // host; camera space has no such fallback.
        if (Camera* camera = camera_.Get()) return camera;
        Host* host = Host::CurrentOrNull();
        return host ? host->Draw().MainCamera() : nullptr;
    }
    }
    return nullptr;
}

void Surface::Place(int screenWidth, int screenHeight) {
    if (mode_ == SurfaceMode::WorldSpace || !IsRoot()) return;
    RectangleTransform* rect = Owner().GetRectangleTransform();
    if (rect == nullptr) return;
    const float scale = scaleFactor_;
    // At scale 2, a 1920 x 1080 screen gives a size of 960 x 540 local units, centred at (960,
    // 540) in pixels.
    const Vector2 size{static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
    Transform& transform = *rect;
    const Vector3 centre{static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f,
                         0.0f};
    // Each setter runs only on a difference, so a frame with an unchanged screen does not resize
    // the tree or notify it again.
    if (transform.Position() != centre) transform.SetPosition(centre);
    if (transform.Rotation() != Quaternion::Identity()) transform.SetRotation(Quaternion::Identity());
    const Vector3 parentScale = transform.Parent() ? transform.Parent()->WorldScale() : Vector3::One();
    // Dividing by the parent's world scale cancels it: scale 2 under a parent scaled 0.5 needs a
    // local scale of 4.
    const Vector3 local{scale / parentScale.x, scale / parentScale.y, scale / parentScale.z};
    if (transform.LocalScale() != local) transform.SetLocalScale(local);
    if (rect->AnchorMin() != Vector2{0.5f, 0.5f} || rect->AnchorMax() != Vector2{0.5f, 0.5f})
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (rect->Pivot() != Vector2{0.5f, 0.5f}) rect->SetPivot({0.5f, 0.5f});
    if (rect->SizeDelta() != size) {
        rect->SetSizeDelta(size);
        // SetSizeDelta kept the anchored position; the centre is what matters here.
        transform.SetPosition(centre);
    }
}

void Surface::OnEnable() {
    GetHost().Ui().Register(*this);
    NotifyWatchers(GetTransform(), &RectWatcher::OnSurfaceTreeChanged);
}

void Surface::OnDisable() {
    // Unlike OnEnable, this may run with no current host, and then there is nothing to unregister
    // from.
    if (Host* host = Host::CurrentOrNull()) host->Ui().Unregister(*this);
    NotifyWatchers(GetTransform(), &RectWatcher::OnSurfaceTreeChanged);
}

} // namespace Engine
