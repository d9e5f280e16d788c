/*
 * Four-float value type in which w counts like any other component: lengths, dot products, blends
 * and comparisons include it, and x, y and z are never divided by it. It follows the pattern of
 * Vector2 and Vector3, with helpers that return new values and compound operators that change the
 * object. Being the last header in the chain, it brings in both smaller types and supplies the
 * body of the Vector3 constructor that drops w.
 */
#pragma once

#include "Engine/core/Vector3.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

// A 4D vector of floats (also a matrix row or column). Equality is exact.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Three values are enough and leave w at 0; a caller that needs w = 1 must pass it.
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue = 0.0f)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // Explicit, so a Vector3 never turns into a Vector4 unnoticed with a w the caller didn't
    // choose.
    explicit constexpr Vector4(Vector3 v, float wValue = 0.0f) : x(v.x), y(v.y), z(v.z), w(wValue) {}
    explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Vector4 Up() { return {0.0f, 1.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 Down() { return {0.0f, -1.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 Left() { return {-1.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 Right() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

    // Shared by both index operators; throws std::out_of_range past the last component.
    template <typename Self> static constexpr auto& At(Self& self, int i) {
        // The reference returned follows the constness of Self, which lets the mutable operator
        // write through it while the const one copies the float out.
        switch (i) {
        case 0:
            return self.x;
        case 1:
            return self.y;
        case 2:
            return self.z;
        case 3:
            return self.w;
        default:
            throw std::out_of_range("Vector4 index out of range");
        }
    }
    constexpr float& operator[](int i) { return At(*this, i); }
    constexpr float operator[](int i) const { return At(*this, i); }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; zero when the length is too small to divide by.
    Vector4 Normalized() const {
        float m = Magnitude();
        // (2, 2, 2, 2) has length 4 and gives 0.5 in each component. Since w is part of the
        // length, the xyz part alone is generally not of unit length afterwards.
        if (m > 1e-5f) return {x / m, y / m, z / m, w / m};
        return Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) {
        // The difference includes w, so two vectors with equal xyz but different w are still
        // apart.
        Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
        return d.Magnitude();
    }
    static constexpr Vector4 LerpUnbounded(Vector4 a, Vector4 b, float t) {
        // Each component starts at a and adds a share of the difference, so t = 0 gives a for
        // finite input, while t = 1 can miss b by a rounding error.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // t is clamped to [0, 1].
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        // Clamping first keeps the result between a and b; a NaN t is not caught and makes the
        // result NaN.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnbounded(a, b, t);
    }
    // Moves in a straight line through all four components and returns target itself once the step
    // covers the remaining distance. A negative step moves away from target.
    static Vector4 StepTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 d{target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w};
        float sqr = d.SqrMagnitude();
        // A zero distance must return here, as the root is a divisor below. The sign test keeps a
        // negative step from passing as a long one once squared.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // One factor turns the difference into the step: from zero to (2, 2, 2, 2) with a step of
        // 1, the distance is 4, f is 0.25 and each component moves by 0.5.
        float f = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + d.x * f, current.y + d.y * f, current.z + d.z * f, current.w + d.w * f};
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        // Each component is chosen on its own, so the result can mix a and b and equal neither. If
        // a comparison involves NaN it is false and b's component is taken.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }

    constexpr Vector4& operator+=(Vector4 b) {
        x += b.x;
        y += b.y;
        z += b.z;
        w += b.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        w -= b.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // s is a copy, so v /= v.x works: (2, 4, 6, 8) becomes (1, 2, 3, 4), although x has already
    // changed when y is divided.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

// The body has to wait until Vector4 is complete; constexpr makes it implicitly inline, so it can
// stay in a header.
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

} // namespace Engine
