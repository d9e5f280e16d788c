#pragma once

#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"

#include <stdexcept>

namespace Engine {

// A 4x4 float matrix acting on column vectors (p' = M * p), stored column by column:
// values[col * 4 + row]. Equality is exact, element by element.
struct Matrix4x4 {
    float values[16] = {};

    // The all-zero matrix.
    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : values{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
                 column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.values[0] = r.values[5] = r.values[10] = r.values[15] = 1.0f;
        return r;
    }

    // Element at (row, col), both 0..3; no range check on this hot path.
    constexpr float& m(int row, int col) { return values[col * 4 + row]; }
    constexpr float m(int row, int col) const { return values[col * 4 + row]; }
    constexpr void Set(int row, int col, float v) { values[col * 4 + row] = v; }
    // Element by flat column-major index 0..15; throws out of range.
    constexpr float& operator[](int index) {
        if (index < 0 || index > 15) throw std::out_of_range("Matrix4x4 index out of range");
        return values[index];
    }
    constexpr float operator[](int index) const {
        if (index < 0 || index > 15) throw std::out_of_range("Matrix4x4 index out of range");
        return values[index];
    }

    constexpr Vector4 GetColumn(int i) const {
        if (i < 0 || i > 3) throw std::out_of_range("Matrix4x4 column out of range");
        return {values[i * 4], values[i * 4 + 1], values[i * 4 + 2], values[i * 4 + 3]};
    }
    constexpr Vector4 GetRow(int i) const {
        if (i < 0 || i > 3) throw std::out_of_range("Matrix4x4 row out of range");
        return {values[i], values[4 + i], values[8 + i], values[12 + i]};
    }
    constexpr void SetColumn(int i, Vector4 c) {
        if (i < 0 || i > 3) throw std::out_of_range("Matrix4x4 column out of range");
        values[i * 4] = c.x;
        values[i * 4 + 1] = c.y;
        values[i * 4 + 2] = c.z;
        values[i * 4 + 3] = c.w;
    }
    constexpr void SetRow(int i, Vector4 r) {
        if (i < 0 || i > 3) throw std::out_of_range("Matrix4x4 row out of range");
        values[i] = r.x;
        values[4 + i] = r.y;
        values[8 + i] = r.z;
        values[12 + i] = r.w;
    }

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v) { return Compose(v, Quaternion::Identity(), Vector3::One()); }
    static Matrix4x4 Rotate(Quaternion q) { return Compose(Vector3::Zero(), q, Vector3::One()); }
    static Matrix4x4 Scale(Vector3 v) { return Compose(Vector3::Zero(), Quaternion::Identity(), v); }

    // Projections into clip space with x, y, z in [-1, 1], for a view space in which the camera
    // looks along -z (near maps to z = -1, far to z = +1).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // fovDegrees is the full vertical field of view; aspect = width / height.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

    float Determinant() const;
    // The inverse; the zero matrix when this one is singular (determinant 0 or not finite).
    Matrix4x4 Inverse() const;
    constexpr Matrix4x4 Transpose() const {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                r.values[row * 4 + col] = values[col * 4 + row];
        return r;
    }
    constexpr bool IsIdentity() const;

    // Full transform with the perspective divide (no divide when the resulting w is 0).
    constexpr Vector3 MapPoint(Vector3 p) const {
        const float* v = values;
        float rx = v[0] * p.x + v[4] * p.y + v[8] * p.z + v[12];
        float ry = v[1] * p.x + v[5] * p.y + v[9] * p.z + v[13];
        float rz = v[2] * p.x + v[6] * p.y + v[10] * p.z + v[14];
        float rw = v[3] * p.x + v[7] * p.y + v[11] * p.z + v[15];
        if (rw == 0.0f || rw == 1.0f) return {rx, ry, rz};
        return {rx / rw, ry / rw, rz / rw};
    }
    // Affine transform of a point: the bottom row is ignored.
    constexpr Vector3 MapPointAffine(Vector3 p) const {
        const float* v = values;
        return {v[0] * p.x + v[4] * p.y + v[8] * p.z + v[12], v[1] * p.x + v[5] * p.y + v[9] * p.z + v[13],
                v[2] * p.x + v[6] * p.y + v[10] * p.z + v[14]};
    }
    // Direction transform: no translation.
    constexpr Vector3 MapVector(Vector3 d) const {
        const float* v = values;
        return {v[0] * d.x + v[4] * d.y + v[8] * d.z, v[1] * d.x + v[5] * d.y + v[9] * d.z,
                v[2] * d.x + v[6] * d.y + v[10] * d.z};
    }
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r.values[col * 4 + row] =
                a.values[row] * b.values[col * 4] + a.values[4 + row] * b.values[col * 4 + 1] +
                a.values[8 + row] * b.values[col * 4 + 2] + a.values[12 + row] * b.values[col * 4 + 3];
        }
    }
    return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    const float* m = a.values;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.values[i] != b.values[i]) return false;
    return true;
}
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

constexpr bool Matrix4x4::IsIdentity() const { return *this == Identity(); }

} // namespace Engine
