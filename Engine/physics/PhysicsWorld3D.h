#pragma once

#include "Engine/core/Math.h"
#include "Engine/core/Vector3.h"
#include "Engine/physics/LayerMatrix.h"
#include "Engine/physics/RayHit3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class BoxShape3D;

// The 3D side of physics: settings, the 3D layer matrix, and ray probes against box colliders
// (enough for picking things in a 3D view). Nothing moves by itself here. One per host; calls
// need a running host.
class PhysicsWorld3D {
public:
    static constexpr int kAllLayers = -1;

    // (0, -9.81, 0) at start; the ballistics helpers read it.
    static Vector3 Gravity();
    // Non-finite values are refused with a log error.
    static void SetGravity(Vector3 gravity);

    static bool RaysHitTriggers();
    static void SetRaysHitTriggers(bool hit);

    static void IgnoreLayerPair(int a, int b, bool ignore = true);
    static bool IgnoresLayerPair(int a, int b);
    static uint32_t CollisionMaskOf(int layer);
    static void SetCollisionMaskOf(int layer, uint32_t mask);

    // The nearest box along `direction` within `maxDistance` on the layers of `layerMask`.
    // A zero direction, a distance of 0 or less, or a ray starting inside a box finds nothing
    // (of that box).
    static RayHit3D Raycast(const Vector3& origin, const Vector3& direction,
                            float maxDistance = Math::Infinity, int layerMask = kAllLayers);
    // Every box hit, nearest first; clears `out` first and answers the count.
    static std::size_t RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  int layerMask, std::vector<RayHit3D>& out);

    static std::size_t ShapeCount();

private:
    friend class BoxShape3D;
    struct State;
    static State& Get();
    static void Register(BoxShape3D& collider);
    static void Unregister(BoxShape3D& collider);
    template <class Visit>
    static void Probe(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      Visit&& visit);
};

} // namespace Engine
