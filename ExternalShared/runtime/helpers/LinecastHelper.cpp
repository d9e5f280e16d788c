/*
 * Casts two independent lines and decides which one hit nearer to its own start. Both casts run
 * every time and overwrite both flags and both hits in the caller's result, so one result object
 * can be reused. The choice between them is made only after at least one has hit.
 */
#include "ExternalShared/runtime/helpers/LinecastHelper.h"

#include "Engine/physics/PhysicsWorld3D.h"

namespace {

bool Linecast(const Engine::Vector3& start, const Engine::Vector3& end, int layerMask,
              Engine::RayHit3D& hit) {
    // The difference of the end points serves as the direction, and its length as the distance of
    // the cast.
    const Engine::Vector3 along = end - start;
    hit = Engine::PhysicsWorld3D::Raycast(start, along, along.Magnitude(), layerMask);
    return static_cast<bool>(hit);
}

} // namespace

bool LinecastHelper::LinecastClosest3D(const Engine::Vector3& startA, const Engine::Vector3& endA,
                                       const Engine::Vector3& startB, const Engine::Vector3& endB,
                                       int layerMaskA, int layerMaskB, LinecastClosest3DResult& result) {
    result.DidHitA = Linecast(startA, endA, layerMaskA, result.HitA);
    result.DidHitB = Linecast(startB, endB, layerMaskB, result.HitB);
    // IsAClosest is not written here, so callers must check the return value or DidHit before
    // using ClosestHit.
    if (!result.DidHitA && !result.DidHitB) return false;
    if (!result.DidHitB) {
        result.IsAClosest = true;
    } else if (!result.DidHitA) {
        result.IsAClosest = false;
    } else {
        // Each distance is measured from that line's own start: 2 for A and 3 for B picks A, while
        // 3 and 3 picks B.
        result.IsAClosest = Engine::Vector3::Distance(startA, result.HitA.point) <
                            Engine::Vector3::Distance(startB, result.HitB.point);
    }
    return true;
}

bool LinecastHelper::LinecastClosest3D(const Engine::Vector3& startA, const Engine::Vector3& endA,
                                       const Engine::Vector3& startB, const Engine::Vector3& endB,
                                       int layerMask, LinecastClosest3DResult& result) {
    return LinecastClosest3D(startA, endA, startB, endB, layerMask, layerMask, result);
}
