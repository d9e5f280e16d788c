#pragma once

#include "Engine/core/Bounds.h"
#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Plane.h"

#include <array>

namespace Engine {

class Camera;

// The six planes of a view volume, normals facing in: left, right, bottom, top, near, far.
struct Frustum {
    std::array<Plane, 6> planes;

    // From a world-to-clip matrix (clip x, y, z in -w..w).
    static Frustum FromMatrix(const Matrix4x4& worldToClip);
    static Frustum FromCamera(const Camera& camera);

    // True when the box lies inside or touches the volume (a box on a plane counts as in).
    bool Sees(const Bounds& box) const { return TestBox(planes, box); }
    static bool TestBox(const std::array<Plane, 6>& planes, const Bounds& box);
};

} // namespace Engine
