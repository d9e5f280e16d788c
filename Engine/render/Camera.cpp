/*
 * Keeps a camera registered with its host's drawing state while enabled, and converts points
 * between world, viewport and screen space. Conversions meet in viewport space: the pixel
 * rectangle links it to the screen, and the view and projection link it to the world. Throughout,
 * z carries the distance along the camera's forward. Nothing is cached, so each call reflects the
 * current transform, target and settings.
 */
#include "Engine/render/Camera.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Drawing.h"

#include <cmath>

namespace Engine {

Camera::~Camera() {
    // A camera may be destroyed when no host is running, so the host is looked up in the form that
    // can return nullptr.
    if (Host* host = Host::CurrentOrNull()) host->Draw().Unregister(*this);
}

Camera* Camera::Main() { return Host::Current().Draw().MainCamera(); }

void Camera::AllCameras(std::vector<Camera*>& out) { Host::Current().Draw().EnabledCameras(out); }

void Camera::OnEnable() { GetHost().Draw().Register(*this); }

void Camera::OnDisable() { GetHost().Draw().Unregister(*this); }

int Camera::TargetWidth() const {
    if (const RenderTarget* target = target_.Get()) return target->Width();
    return GetHost().Draw().ScreenWidth();
}

int Camera::TargetHeight() const {
    if (const RenderTarget* target = target_.Get()) return target->Height();
    return GetHost().Draw().ScreenHeight();
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    // On an 800 by 600 target, a viewport of {0.5, 0, 0.5, 1} gives {400, 0, 400, 600}.
    return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

// Rounds to the nearest pixel, halves upwards: half of an 801 pixel target is 400.5 and becomes
// 401.
int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
    // Zero or a negative value means "not set", which is what `ResetAspect` relies on.
    if (aspect_ > 0.0f) return aspect_;
    const Rect rect = PixelRect();
    return rect.height > 0.0f ? rect.width / rect.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Composed with unit scale, so scaling the camera's transform does not stretch the view.
    const Matrix4x4 pose = Matrix4x4::Compose(t.Position(), t.Rotation(), Vector3::One());
    // Camera space looks along -z, the camera along its forward.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * pose.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_) {
        // The size is half the height: 5 with an aspect of 2 shows x from -10 to 10 and y from -5
        // to 5.
        const float h = orthographicSize_, w = orthographicSize_ * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect, near_, far_);
}

Vector3 Camera::ViewPointOf(Vector3 world) const {
    const Vector4 view = WorldToCameraMatrix() * Vector4{world.x, world.y, world.z, 1.0f};
    const Vector4 clip = ProjectionMatrix() * view;
    // Avoids dividing by zero for a point whose clip w is 0; x and y are then finite but carry no
    // useful position.
    const float w = clip.w == 0.0f ? 1.0f : clip.w;
    // Maps -1..1 to 0..1. View space looks along -z, so the negated z is positive in front of the
    // camera and negative behind it.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldPointAtView(Vector3 viewport) const {
    const float distance = viewport.z;
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    float halfHeight = orthographicSize_;
    // The visible half height grows with distance: at 60 degrees and distance 10 it is tan(30°) *
    // 10, about 5.77. At distance 0 every viewport point falls on the camera's position.
    if (!orthographic_) halfHeight = std::tan(fieldOfView_ * 0.5f * Math::DegreesToRadians) * distance;
    const Vector3 view{nx * halfHeight * Aspect(), ny * halfHeight, -distance};
    return WorldToCameraMatrix().Inverse().MapPointAffine(view);
}

Vector3 Camera::ViewPointAtScreen(Vector3 screen) const {
    const Rect rect = PixelRect();
    // An empty rectangle gives 0 instead of a division by zero.
    return {rect.width != 0.0f ? (screen.x - rect.x) / rect.width : 0.0f,
            rect.height != 0.0f ? (screen.y - rect.y) / rect.height : 0.0f, screen.z};
}

Vector3 Camera::ScreenPointAtView(Vector3 viewport) const {
    const Rect rect = PixelRect();
    return {rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height, viewport.z};
}

Vector3 Camera::ScreenPointOf(Vector3 world) const { return ScreenPointAtView(ViewPointOf(world)); }

Vector3 Camera::WorldPointAtScreen(Vector3 screen) const {
    return WorldPointAtView(ViewPointAtScreen(screen));
}

Ray Camera::RayAtView(Vector3 viewport) const {
    const Vector3 origin = WorldPointAtView({viewport.x, viewport.y, near_});
    if (orthographic_) return Ray(origin, GetTransform().Forward());
    // Perspective sight lines spread out from the camera, so the direction comes from the same
    // viewport point at the near and far distances. The two planes must differ, or the direction
    // would be zero.
    const Vector3 further = WorldPointAtView({viewport.x, viewport.y, far_});
    return Ray(origin, further - origin);
}

Ray Camera::RayAtScreen(Vector3 screen) const { return RayAtView(ViewPointAtScreen(screen)); }

void Camera::Render() { GetHost().Draw().RenderCamera(*this); }

} // namespace Engine
