/*
 * Tests a ray against the box by narrowing one interval, tMin to tMax, through the three axis
 * slabs; a miss leaves it empty or wholly behind the origin.
 */
#include "Engine/core/Bounds.h"

#include <cmath>
#include <limits>

namespace Engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 lo = Min();
    Vector3 hi = Max();
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis];
        float d = ray.direction[axis];
        if (d == 0.0f) {
            // Parallel to this slab: inside it or never.
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t1 = (lo[axis] - o) / d;
        float t2 = (hi[axis] - o) / d;
        // A negative direction meets the high side first; the swap keeps t1 as the entry.
        if (t1 > t2) {
            float t = t1;
            t1 = t2;
            t2 = t;
        }
        if (t1 > tMin) tMin = t1;
        if (t2 < tMax) tMax = t2;
        if (tMin > tMax) {
            distance = 0.0f;
            return false;
        }
    }
    if (tMax < 0.0f) {
        distance = 0.0f;
        return false;
    }
    // A negative tMin means the ray starts inside, so the distance is 0.
    distance = tMin > 0.0f ? tMin : 0.0f;
    return true;
}

} // namespace Engine
