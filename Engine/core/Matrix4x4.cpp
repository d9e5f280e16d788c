/*
 * Builds transform and projection matrices and computes determinants and inverses. The builders
 * start from an all-zero matrix and write the nonzero elements straight into the column-major
 * array. Determinant and inverse both begin with the adjugate, computed in double, and read the
 * determinant off it with four more products. Results are narrowed to float at the very end.
 */
#include "Engine/core/Matrix4x4.h"

#include <cmath>

namespace Engine {

// The rotation must be a unit quaternion, as terms like 1 - (yy + zz) assume length 1. Multiplying
// each rotation column by one scale component gives the full product without a matrix
// multiplication. For q = (0, 0, 0.7071, 0.7071), zz and wz are both about 1, so column 0 becomes
// (0, 1, 0) and x turns into y.
Matrix4x4 Matrix4x4::Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Quaternion& q = rotation;
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    float* v = r.values;
    v[0] = (1.0f - (yy + zz)) * scale.x;
    v[1] = (xy + wz) * scale.x;
    v[2] = (xz - wy) * scale.x;
    v[4] = (xy - wz) * scale.y;
    v[5] = (1.0f - (xx + zz)) * scale.y;
    v[6] = (yz + wx) * scale.y;
    v[8] = (xz + wy) * scale.z;
    v[9] = (yz - wx) * scale.z;
    v[10] = (1.0f - (xx + yy)) * scale.z;
    v[12] = position.x;
    v[13] = position.y;
    v[14] = position.z;
    v[15] = 1.0f;
    return r;
}

// Opposite bounds must differ, because each extent is a divisor. With left 0 and right 800, x =
// 800 gives 800 * 2 / 800 - 1 = 1 and x = 0 gives -1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r.Set(0, 0, 2.0f / (right - left));
    r.Set(1, 1, 2.0f / (top - bottom));
    r.Set(2, 2, -2.0f / (zFar - zNear));
    r.Set(0, 3, -(right + left) / (right - left));
    r.Set(1, 3, -(top + bottom) / (top - bottom));
    r.Set(2, 3, -(zFar + zNear) / (zFar - zNear));
    r.Set(3, 3, 1.0f);
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Dividing by 360 instead of 180 halves the angle while converting it to radians: 90 degrees
    // gives tan(45 degrees) = 1, so f is 1.
    float f = 1.0f / std::tan(fovDegrees * (3.14159265358979f / 360.0f));
    Matrix4x4 r;
    r.Set(0, 0, f / aspect);
    r.Set(1, 1, f);
    r.Set(2, 2, (zFar + zNear) / (zNear - zFar));
    r.Set(2, 3, 2.0f * zFar * zNear / (zNear - zFar));
    // Makes w equal to -z, the distance in front of the camera, for the later divide. With zNear 1
    // and zFar 3 the z row holds -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    r.Set(3, 2, -1.0f);
    return r;
}

namespace {

// Adjugate in column-major order (inv[i] pairs with values[i]), computed in double so that
// small determinants of well-scaled matrices are not lost.
void Adjugate(const float* mf, double* inv) {
    double m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = mf[i];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

// Expands along the first column of m, whose cofactors form the first row of the adjugate; inv
// must come from Adjugate on the same m.
double DeterminantFrom(const float* m, const double* inv) {
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

} // namespace

float Matrix4x4::Determinant() const {
    double inv[16];
    Adjugate(values, inv);
    // Narrowing can turn a tiny determinant into 0 while Inverse tests the double: a uniform scale
    // of 1e-16 yields 1e-48, which is 0 as a float, yet still inverts.
    return static_cast<float>(DeterminantFrom(values, inv));
}

Matrix4x4 Matrix4x4::Inverse() const {
    double inv[16];
    Adjugate(values, inv);
    double det = DeterminantFrom(values, inv);
    if (det == 0.0 || !std::isfinite(det)) return Zero();
    double f = 1.0 / det;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i)
        r.values[i] = static_cast<float>(inv[i] * f);
    // An entry that is finite in double may overflow float, so the narrowed values are checked
    // again; the caller gets sixteen finite numbers or the zero matrix.
    for (float v : r.values)
        if (!std::isfinite(v)) return Zero();
    return r;
}

} // namespace Engine
