/*
 * Converts between field of view, distance and visible height of a perspective frustum, all from
 * height = 2 * distance * tan(fov / 2) solved for the wanted term. The WithTangent forms take that
 * tangent ready-made, so a caller can compute it once and reuse it.
 */
#include "ExternalShared/media/CameraExtension.h"

#include "Engine/render/Camera.h"

#include <cmath>

namespace CameraExtension {

float GetCurrentTangent() {
    const Engine::Camera* camera = Engine::Camera::Main();
    return camera ? GetCurrentTangent(camera->FieldOfView()) : 0.0f;
}

float GetCurrentTangent(float fieldOfView) { return std::tan(fieldOfView * 0.5f * kDegreesToRadians); }

float GetFrustumHeight(float distance, float fieldOfView) {
    return 2.0f * distance * GetCurrentTangent(fieldOfView);
}

float GetFrustumHeightWithTangent(float distance, float tangent) { return 2.0f * distance * tangent; }

float GetDistanceFromFrustumHeight(float frustumHeight, float fieldOfView) {
    return frustumHeight * 0.5f / GetCurrentTangent(fieldOfView);
}

// The tangent must not be 0, which is what GetCurrentTangent() gives without a main camera.
float GetDistanceFromFrustumHeightWithTangent(float frustumHeight, float tangent) {
    return frustumHeight * 0.5f / tangent;
}

float GetFieldOfView(float distance, float frustumHeight) {
    // A height of 20 at distance 10 gives atan(1), 45 degrees, doubled to 90.
    return 2.0f * std::atan(frustumHeight * 0.5f / distance) * kRadiansToDegrees;
}

float GetFrustumWidthFromHeight(float frustumHeight, float aspect) { return frustumHeight * aspect; }

} // namespace CameraExtension
