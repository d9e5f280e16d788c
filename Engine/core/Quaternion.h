#pragma once

#include "Engine/core/Vector3.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

// A rotation as a unit quaternion (x, y, z, w). Frame: left-handed, x right, y up, z forward;
// a positive angle about an axis turns clockwise when looking along the axis, so a quarter turn
// about Up() carries Forward() to Right(). Equality is exact, component by component.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The default is the identity rotation, not the all-zero quaternion.
    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Shared by both index operators; throws std::out_of_range past the last component.
    template <typename Self> static constexpr auto& At(Self& self, int i) {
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
            throw std::out_of_range("Quaternion index out of range");
        }
    }
    constexpr float& operator[](int i) { return At(*this, i); }
    constexpr float operator[](int i) const { return At(*this, i); }

    // Rotation applying z first, then x, then y (q = qy * qx * qz), angles in degrees.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation by `degrees` about `axis` (any length; a zero axis gives the identity).
    static Quaternion FromAxisAngle(float degrees, Vector3 axis);
    // Rotation whose +z looks along `forward` and whose +y leans towards `up`. A zero forward
    // gives the identity; a forward parallel to up turns the shortest way from +z instead.
    static Quaternion Facing(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest rotation carrying the direction `from` onto `to`.
    static Quaternion RotationBetween(Vector3 from, Vector3 to);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The opposite rotation (conjugate over the squared length; identity for a zero quaternion).
    static constexpr Quaternion Inverse(Quaternion q) {
        float n = Dot(q, q);
        if (n == 0.0f) return Identity();
        if (n == 1.0f) return {-q.x, -q.y, -q.z, q.w};
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    // Angle in degrees between two rotations, 0 to 180.
    static float Angle(Quaternion a, Quaternion b);
    // Linear blend along the shorter arc, normalised; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnbounded(Quaternion a, Quaternion b, float t);
    // Spherical blend along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnbounded(Quaternion a, Quaternion b, float t);
    // Turns `from` towards `to` by at most maxDegreesDelta.
    static Quaternion TurnTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    Quaternion Normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        if (m < 1e-10f) return Identity();
        return {x / m, y / m, z / m, w / m};
    }
    void Normalize() { *this = Normalized(); }

    // Degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    Vector3 EulerAngles() const;
    // The rotation as an angle in degrees [0, 360] and a unit axis (Right() for the identity).
    void ToAxisAngle(float& degrees, Vector3& axis) const;
};

// Hamilton product: applying the result rotates by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates a point (the quaternion is taken to be of unit length).
constexpr Vector3 operator*(Quaternion q, Vector3 p) {
    float x2 = q.x * 2.0f;
    float y2 = q.y * 2.0f;
    float z2 = q.z * 2.0f;
    float xx = q.x * x2;
    float yy = q.y * y2;
    float zz = q.z * z2;
    float xy = q.x * y2;
    float xz = q.x * z2;
    float yz = q.y * z2;
    float wx = q.w * x2;
    float wy = q.w * y2;
    float wz = q.w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

inline Quaternion Quaternion::FromAxisAngle(float degrees, Vector3 axis) {
    float m = axis.Magnitude();
    if (m < 1e-6f) return Identity();
    float half = degrees * (3.14159265358979f / 360.0f);
    float s = std::sin(half) / m;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

} // namespace Engine
