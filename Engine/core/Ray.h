#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

namespace Engine {

// A half-line; the direction is normalised on construction (a zero direction stays zero).
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(Vector3 originValue, Vector3 directionValue)
        : origin(originValue), direction(directionValue.Normalized()) {}

    constexpr Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

constexpr bool operator==(const Ray& a, const Ray& b) {
    return a.origin == b.origin && a.direction == b.direction;
}
constexpr bool operator!=(const Ray& a, const Ray& b) { return !(a == b); }

// A 2D half-line; the direction is normalised on construction.
struct Ray2D {
    Vector2 origin;
    Vector2 direction;

    Ray2D() = default;
    Ray2D(Vector2 originValue, Vector2 directionValue)
        : origin(originValue), direction(directionValue.Normalized()) {}

    constexpr Vector2 PointAt(float distance) const { return origin + direction * distance; }
};

constexpr bool operator==(const Ray2D& a, const Ray2D& b) {
    return a.origin == b.origin && a.direction == b.direction;
}
constexpr bool operator!=(const Ray2D& a, const Ray2D& b) { return !(a == b); }

} // namespace Engine
