#pragma once

#include "Engine/core/Vector2.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

struct Vector4;

// A 3D vector of floats in a left-handed frame: x right, y up, z forward.
// Equality is exact, component by component, as for plain floats.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    // z = 0.
    explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops w. Defined in Vector4.h.
    explicit constexpr Vector3(const Vector4& v);

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // Shared by both index operators; throws std::out_of_range past the last component.
    template <typename Self> static constexpr auto& At(Self& self, int i) {
        switch (i) {
        case 0:
            return self.x;
        case 1:
            return self.y;
        case 2:
            return self.z;
        default:
            throw std::out_of_range("Vector3 index out of range");
        }
    }
    constexpr float& operator[](int i) { return At(*this, i); }
    constexpr float operator[](int i) const { return At(*this, i); }

    constexpr void Set(float xValue, float yValue, float zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Unit vector in the same direction; zero when the length is too small to divide by.
    Vector3 Normalized() const {
        float m = Magnitude();
        if (m > 1e-5f) return {x / m, y / m, z / m};
        return Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static constexpr float SqrDistance(Vector3 a, Vector3 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz;
    }
    static constexpr Vector3 LerpUnbounded(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // t is clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnbounded(a, b, t);
    }
    // Moves by at most maxDistanceDelta; lands exactly on target when it is closer than that.
    static Vector3 StepTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        float dx = target.x - current.x;
        float dy = target.y - current.y;
        float dz = target.z - current.z;
        float sqr = dx * dx + dy * dy + dz * dz;
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float d = std::sqrt(sqr);
        return {current.x + dx / d * maxDistanceDelta, current.y + dy / d * maxDistanceDelta,
                current.z + dz / d * maxDistanceDelta};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Unsigned angle in degrees, 0 to 180; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        float c = Dot(from, to) / denominator;
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        return std::acos(c) * 57.29578f;
    }
    // Angle from `from` to `to` seen about `axis`: positive when the turn is clockwise looking
    // along the axis (the left-handed sense, the sense of Quaternion::FromAxisAngle).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float unsignedAngle = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
    }
    static Vector3 LimitMagnitude(Vector3 v, float maxLength) {
        float sqr = v.SqrMagnitude();
        if (sqr > maxLength * maxLength) {
            float scale = maxLength / std::sqrt(sqr);
            return {v.x * scale, v.y * scale, v.z * scale};
        }
        return v;
    }
    // Projection onto the line along `onNormal`; zero when onNormal is (nearly) zero.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sqr = Dot(onNormal, onNormal);
        if (sqr < 1e-12f) return Zero();
        float f = Dot(v, onNormal) / sqr;
        return {onNormal.x * f, onNormal.y * f, onNormal.z * f};
    }
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Mirrors `direction` on the plane whose normal is `normal` (normal of unit length).
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }

    constexpr Vector3& operator+=(Vector3 b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

} // namespace Engine
