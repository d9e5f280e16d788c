/*
 * Builds, blends and takes apart unit quaternions used as rotations. Construction goes through
 * half-angle sines and cosines or, in Facing, through three perpendicular axes that FromColumns
 * converts. Blending narrows down to LerpUnbounded and SlerpUnbounded: Lerp and Slerp only clamp t
 * first, and TurnTowards converts an angle limit into t. The functions share no state, and
 * directions too short or too parallel to define a rotation take a fallback branch.
 */
#include "Engine/core/Quaternion.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979f;

// Rotation whose matrix has the given orthonormal columns (images of x, y and z).
Quaternion FromColumns(Vector3 cx, Vector3 cy, Vector3 cz) {
    float m00 = cx.x, m01 = cy.x, m02 = cz.x;
    float m10 = cx.y, m11 = cy.y, m12 = cz.y;
    float m20 = cx.z, m21 = cy.z, m22 = cz.z;
    // The trace equals 4*w*w - 1, so a positive one means w is large enough to divide by.
    // Otherwise the largest diagonal entry picks the largest of x, y and z as divisor. A half turn
    // about y has the diagonal (-1, 1, -1): the m11 branch gets s = 4 and yields (0, 1, 0, 0).
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Degrees wrapped into [0, 360), with -0 and a rounded-up 360 both giving 0.
float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line makes it 270.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;
    return r + 0.0f;
}

Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

} // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    float hx = xDegrees * kDegreesToRadians * 0.5f;
    float hy = yDegrees * kDegreesToRadians * 0.5f;
    float hz = zDegrees * kDegreesToRadians * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // Expanded qy * qx * qz.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Quaternion Quaternion::Facing(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 right = Vector3::Cross(up, f);
    float rightLength = right.Magnitude();
    // A near-zero length means `up` is parallel to f or is itself near zero, so it cannot fix the
    // roll.
    if (rightLength < 1e-6f) return RotationBetween(Vector3::Forward(), f);
    right = right / rightLength;
    Vector3 trueUp = Vector3::Cross(f, right);
    return FromColumns(right, trueUp, f);
}

Quaternion Quaternion::RotationBetween(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis square to `from`.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // When `a` runs along x the first cross product vanishes, so Up() supplies the axis
        // instead.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // With c of length sin(angle), normalising (c, 1 + d) halves the angle without trigonometry.
    // For perpendicular inputs d = 0, so w becomes 1 / sqrt(2), a quarter turn. Near-opposite
    // inputs must be handled above, as both parts shrink to zero there.
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative rotation's half angle from its vector and scalar parts stays precise for
    // small angles, where acos of a dot product near 1 does not.
    Quaternion d = Inverse(a.Normalized()) * b.Normalized();
    float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(v, std::fabs(d.w)) * kRadiansToDegrees;
}

Quaternion Quaternion::LerpUnbounded(Quaternion a, Quaternion b, float t) {
    // q and -q are the same rotation; flipping b when the dot product is negative takes the
    // shorter way round.
    if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnbounded(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

Quaternion Quaternion::SlerpUnbounded(Quaternion a, Quaternion b, float t) {
    float c = Dot(a, b);
    if (c < 0.0f) {
        b = Scaled(b, -1.0f);
        c = -c;
    }
    // Nearly equal inputs make sin(theta) close to zero, and the weights below divide by it.
    if (c > 0.9995f) return LerpUnbounded(a, b, t);
    float theta = std::acos(c > 1.0f ? 1.0f : c);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Sum(Scaled(a, wa), Scaled(b, wb)).Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnbounded(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

Quaternion Quaternion::TurnTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero. Both early returns give `to` itself, so repeated steps land on it
    // exactly. For 90 degrees apart and a limit of 30, t is 1/3.
    if (angle == 0.0f) return to;
    float t = maxDegreesDelta / angle;
    if (t >= 1.0f) return to;
    return SlerpUnbounded(from, to, t);
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Rows of the rotation matrix of Ry * Rx * Rz that pin down each angle.
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float sinX = -m12;
    // Rounding can push the value just past 1, where asin would give NaN.
    sinX = sinX > 1.0f ? 1.0f : (sinX < -1.0f ? -1.0f : sinX);
    float ax = std::asin(sinX) * kRadiansToDegrees;
    float ay, az;
    if (std::fabs(sinX) >= 0.999999f) {
        // Gimbal lock: only y - z (or y + z) is defined, so z is taken as 0.
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ay = std::atan2(-m20, m00) * kRadiansToDegrees;
        az = 0.0f;
    } else {
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        // Both arguments carry the same factor cos(x), which is positive here and cancels in
        // atan2; the same holds for z.
        ay = std::atan2(m02, m22) * kRadiansToDegrees;
        az = std::atan2(m10, m11) * kRadiansToDegrees;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

void Quaternion::ToAxisAngle(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    float w = q.w > 1.0f ? 1.0f : (q.w < -1.0f ? -1.0f : q.w);
    float s = std::sqrt(1.0f - w * w);
    // The sine of the half angle is also near zero at w = -1, a full turn, which is reported as 0
    // degrees too.
    if (s < 1e-6f) {
        degrees = 0.0f;
        axis = Vector3::Right();
        return;
    }
    degrees = 2.0f * std::acos(w) * kRadiansToDegrees;
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

} // namespace Engine
