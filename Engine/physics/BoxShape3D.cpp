/*
 * Keeps the box listed with the 3D physics world while it is enabled, and tests a ray by clipping
 * it against three pairs of faces in box space. Disabling, destroying and the destructor share one
 * way out, so unregistering can run repeatedly for one box.
 */
#include "Engine/physics/BoxShape3D.h"

#include "Engine/objects/Transform.h"
#include "Engine/physics/PhysicsWorld3D.h"

#include <cmath>
#include <limits>

namespace Engine {

BoxShape3D::~BoxShape3D() { Leave(); }

void BoxShape3D::OnEnable() { PhysicsWorld3D::Register(*this); }
void BoxShape3D::OnDisable() { Leave(); }
void BoxShape3D::OnDestroy() { Leave(); }
void BoxShape3D::Leave() { PhysicsWorld3D::Unregister(*this); }

bool BoxShape3D::Intersect(const Vector3& origin, const Vector3& direction, float maxDistance,
                              float& distance, Vector3& normal) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.WorldScale();
    // A zero scale would also divide by zero when the normal is built.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return false;
    // The affine map keeps the ray's parameter, so distances found in box space are world ones.
    const Vector3 o = transform.ToLocalPoint(origin);
    const Vector3 d = transform.ToLocalVector(direction);
    const Vector3 half(std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f, std::fabs(size_.z) * 0.5f);
    const Vector3 low = center_ - half;
    const Vector3 high = center_ + half;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces misses outright or is not limited by them.
        if (d[axis] == 0.0f) {
            if (o[axis] < low[axis] || o[axis] > high[axis]) return false;
            continue;
        }
        float t1 = (low[axis] - o[axis]) / d[axis];
        float t2 = (high[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry wins: from -2 along +1 with faces at -0.5 and 0.5, enter is 1.5 and the
        // sign -1.
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
            enterSign = d[axis] > 0.0f ? -1.0f : 1.0f;
        }
        if (t2 < exit) exit = t2;
    }
    if (enterAxis < 0 || !(enter <= exit) || enter < 0.0f || enter > maxDistance) return false;
    distance = enter;
    Vector3 local;
    // On a negatively scaled axis the division flips the normal; normalizing removes its
    // magnitude.
    local[enterAxis] = enterSign / scale[enterAxis];
    normal = (transform.Rotation() * local).Normalized();
    return true;
}

} // namespace Engine
