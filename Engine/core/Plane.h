#pragma once

#include "Engine/core/Ray.h"
#include "Engine/core/Vector3.h"

#include <cmath>

namespace Engine {

// The plane of points p with Dot(normal, p) + distance = 0; the normal has unit length.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    Plane() = default;
    // Through `point`, facing along `normalValue` (normalised here).
    Plane(Vector3 normalValue, Vector3 point)
        : normal(normalValue.Normalized()), distance(-Vector3::Dot(normal, point)) {}
    Plane(Vector3 normalValue, float distanceValue)
        : normal(normalValue.Normalized()), distance(distanceValue) {}
    // Through three points; the normal follows Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

    // Signed: positive on the side the normal points to.
    constexpr float SignedDistance(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // True on the side the normal points to.
    constexpr bool OnPositiveSide(Vector3 p) const { return SignedDistance(p) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const { return OnPositiveSide(a) == OnPositiveSide(b); }
    constexpr Vector3 ClosestPoint(Vector3 p) const { return p - normal * SignedDistance(p); }
    constexpr Plane Flipped() const {
        Plane r;
        r.normal = -normal;
        r.distance = -distance;
        return r;
    }

    // Distance along the ray to the plane in `enter`. True when the ray hits in front of its
    // origin. A ray parallel to the plane misses with enter = 0; a plane behind the origin gives
    // false with a negative enter.
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vector3::Dot(ray.direction, normal);
        float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

constexpr bool operator==(const Plane& a, const Plane& b) {
    return a.normal == b.normal && a.distance == b.distance;
}
constexpr bool operator!=(const Plane& a, const Plane& b) { return !(a == b); }

} // namespace Engine
