/*
 * Extracts unit-normal planes from the rows of a clip matrix, then rejects a box once it lies
 * wholly behind one of them.
 */
#include "Engine/render/Frustum.h"

#include "Engine/render/Camera.h"

#include <cmath>

namespace Engine {

namespace {
Plane Normalised(Vector4 row) {
    const Vector3 normal{row.x, row.y, row.z};
    const float length = normal.Magnitude();
    Plane plane;
    // Also catches a NaN length; the plane then keeps its default values.
    if (!(length > 0.0f)) return plane;
    plane.normal = normal / length;
    plane.distance = row.w / length;
    return plane;
}
} // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Frustum f;
    // Clip x >= -w means (r3 + r0) · p >= 0; the other planes follow likewise.
    f.planes[0] = Normalised(r3 + r0);
    f.planes[1] = Normalised(r3 - r0);
    f.planes[2] = Normalised(r3 + r1);
    f.planes[3] = Normalised(r3 - r1);
    f.planes[4] = Normalised(r3 + r2);
    f.planes[5] = Normalised(r3 - r2);
    return f;
}

Frustum Frustum::FromCamera(const Camera& camera) { return FromMatrix(camera.WorldToClipMatrix()); }

bool Frustum::TestBox(const std::array<Plane, 6>& planes, const Bounds& box) {
    for (const Plane& plane : planes) {
        const Vector3& n = plane.normal;
        // The corner furthest along the normal.
        const float reach =
            std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
        // Normal (1, 0, 0), distance 5, centre x -6 and extent 2 give 1, so the box stays.
        if (Vector3::Dot(n, box.center) + plane.distance + reach < 0.0f) return false;
    }
    return true;
}

} // namespace Engine
