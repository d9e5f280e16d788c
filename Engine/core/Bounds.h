#pragma once

#include "Engine/core/Ray.h"
#include "Engine/core/Vector3.h"

namespace Engine {

// An axis-aligned box: centre and half-size (extents). Equality is exact.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // `size` is the full size; extents = size / 2.
    constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Faces included.
    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows to include the point.
    constexpr void Include(Vector3 p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    constexpr void Include(const Bounds& b) {
        SetMinMax(Vector3::Min(Min(), b.Min()), Vector3::Max(Max(), b.Max()));
    }
    // Grows each side by amount / 2 (amount is the change of the full size).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }

    // True when the boxes share any point (touching faces count).
    constexpr bool Intersects(const Bounds& b) const {
        Vector3 aMin = Min(), aMax = Max(), bMin = b.Min(), bMax = b.Max();
        return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y &&
               aMin.z <= bMax.z && aMax.z >= bMin.z;
    }
    // The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(Vector3 p) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        return {p.x < lo.x ? lo.x : (p.x > hi.x ? hi.x : p.x), p.y < lo.y ? lo.y : (p.y > hi.y ? hi.y : p.y),
                p.z < lo.z ? lo.z : (p.z > hi.z ? hi.z : p.z)};
    }
    constexpr float SqrDistance(Vector3 p) const { return Vector3::SqrDistance(ClosestPoint(p), p); }

    // Slab test. True when the ray meets the box at a distance >= 0; `distance` is where it
    // enters (0 when the origin is inside). On a miss `distance` is set to 0.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0.0f;
        return IntersectRay(ray, ignored);
    }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

} // namespace Engine
