#pragma once

#include "Engine/core/Math.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Transform.h"

#include <cmath>

// The 2D pose of a transform as the physics world sees it: world x and y, and the turn about z.
namespace Engine::PoseMath {

// Degrees in (-180, 180] of the turn about z (exact for rotations about z alone).
inline float ZAngle(const Quaternion& q) {
    float degrees = 2.0f * std::atan2(q.z, q.w) * Math::RadiansToDegrees;
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

inline Quaternion ZRotation(float degrees) {
    return Quaternion::FromAxisAngle(degrees, Vector3(0.0f, 0.0f, 1.0f));
}

struct Pose {
    Vector2 position;
    float angle = 0.0f; // degrees
    bool Finite() const {
        return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(angle);
    }
};

inline Pose PoseOf(const Transform& transform) {
    const Vector3 p = transform.Position();
    return {{p.x, p.y}, ZAngle(transform.Rotation())};
}

inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace Engine::PoseMath
