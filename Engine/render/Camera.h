#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Ray.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class ClearMode { Color, Nothing };

// A view of the world drawn into the screen buffer or a render target. It looks along its
// transform's forward (+z) with up along its transform's up. Enabled cameras draw each frame
// in depth order (lower first, then creation order). Screen points are in target pixels from
// the bottom-left with z the distance in world units along the camera's forward; viewport
// points are the same in 0..1 of the camera's rectangle.
class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    // The enabled camera marked as main (the first such in creation order), or nullptr.
    static Camera* Main();
    // Enabled cameras in drawing order; clears `out` first.
    static void AllCameras(std::vector<Camera*>& out);

    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Full vertical angle in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip) {
        near_ = nearClip;
        far_ = farClip;
    }
    // Width / height of the pixel rectangle unless set; ResetAspect goes back to that.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = -1.0f; }

    ClearMode GetClearMode() const { return clearMode_; }
    void SetClearMode(ClearMode mode) { clearMode_ = mode; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }

    // nullptr draws into the screen buffer.
    RenderTarget* TargetTexture() const { return target_.Get(); }
    void SetTargetTexture(RenderTarget* target) { target_ = target; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Layers (bit n for layer n) drawn by this camera and layers it takes pointer events from.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    uint32_t EventMask() const { return eventMask_; }
    void SetEventMask(uint32_t mask) { eventMask_ = mask; }
    // The part of the target drawn into, in 0..1.
    Rect ViewportRect() const { return viewport_; }
    void SetViewportRect(Rect rect) { viewport_ = rect; }
    // The viewport in target pixels.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 WorldToClipMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 ViewPointOf(Vector3 world) const;
    Vector3 WorldPointAtView(Vector3 viewport) const;
    Vector3 ScreenPointOf(Vector3 world) const;
    Vector3 WorldPointAtScreen(Vector3 screen) const;
    Vector3 ViewPointAtScreen(Vector3 screen) const;
    Vector3 ScreenPointAtView(Vector3 viewport) const;
    // From the near plane through the point: along forward for an orthographic camera.
    Ray RayAtView(Vector3 viewport) const;
    Ray RayAtScreen(Vector3 screen) const;

    // Draws this camera now, also when it is disabled.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int TargetWidth() const;
    int TargetHeight() const;

    bool main_ = false;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspect_ = -1.0f;
    ClearMode clearMode_ = ClearMode::Color;
    Color background_{0.19f, 0.3f, 0.47f, 1.0f};
    Ref<RenderTarget> target_;
    float depth_ = 0.0f;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    uint32_t eventMask_ = 0xFFFFFFFFu;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
