#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Camera.h"

namespace Engine {

class Camera;

enum class SurfaceMode {
    Overlay,     // over everything, in screen pixels
    CameraSpace, // screen pixels too, drawn before the overlays; placed for its camera's raycasts
    WorldSpace,  // a rectangle in the world, seen through a camera
};

// The root of a tree of interface objects (an object with a rect transform). A root surface in
// screen space covers the screen: its rectangle is the screen size divided by the scale
// factor, and its scale is the scale factor, so local units are reference pixels. A surface
// nested in another draws as part of its parent's tree, unless it overrides the sort order.
class Surface : public Behaviour, public RectWatcher {
public:
    Surface() = default;
    Surface(const Surface&) = default;

    SurfaceMode Mode() const { return mode_; }
    void SetMode(SurfaceMode mode) { mode_ = mode; }
    int SortOrder() const;
    void SetSortOrder(int order) { sortOrder_ = order; }
    int DrawLayer() const { return sortingLayer_; }
    void SetDrawLayer(int layer) { sortingLayer_ = layer; }
    // For a nested surface: whether it draws in its own sort order instead of in its parent's tree.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // Screen pixels per local unit (root screen-space surfaces); a nested surface reads its
    // root's.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

    // The camera of a camera-space or world-space surface (none: the main camera for world space).
    Camera* WorldCamera() const { return camera_.Get(); }
    void SetWorldCamera(Camera* camera) { camera_ = camera; }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    // The camera events and drawing see it through: none for overlays and camera-space
    // surfaces without a camera.
    Camera* EventCamera() const;
    int TargetDisplay() const { return targetDisplay_; }
    void SetTargetDisplay(int display) { targetDisplay_ = display; }

    // No enabled surface above it.
    bool IsRoot() const;
    Surface* RootSurface();
    // The nearest enabled surface on `object` or above it.
    static Surface* Enclosing(const SceneObject& object);

    // Puts a root screen-space surface over a screen of that size (the interface does this
    // every frame before rebuilding; a change resizes the tree and tells everyone below).
    void Place(int screenWidth, int screenHeight);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SurfaceMode mode_ = SurfaceMode::Overlay;
    int sortOrder_ = 0;
    int sortingLayer_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    Ref<Camera> camera_;
    float planeDistance_ = 100.0f;
    int targetDisplay_ = 0;
};

} // namespace Engine
