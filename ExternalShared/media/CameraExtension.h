#pragma once

// Frustum arithmetic of a perspective camera; angles in degrees.
namespace CameraExtension {

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;

// tan(fov / 2) of the main camera (0 without one).
float GetCurrentTangent();
float GetCurrentTangent(float fieldOfView);
float GetFrustumHeight(float distance, float fieldOfView);
float GetFrustumHeightWithTangent(float distance, float tangent);
float GetDistanceFromFrustumHeight(float frustumHeight, float fieldOfView);
float GetDistanceFromFrustumHeightWithTangent(float frustumHeight, float tangent);
float GetFieldOfView(float distance, float frustumHeight);
float GetFrustumWidthFromHeight(float frustumHeight, float aspect);

} // namespace CameraExtension
