#pragma once

#include "Engine/core/Math.h"
#include "Engine/core/Vector2.h"
#include "Engine/physics/LayerMatrix.h"
#include "Engine/physics/RayHit2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class b2World;

namespace Engine {

class Body2D;
class Shape2D;
class Host;
class RoutineHandle;

// The 2D physics world, one per host (calls need a running host), in world units of metres (a body moves at
// most two units per step). The host steps it on every fixed step and then delivers the contact calls:
//     PhysicsWorld2D::Step(fixedDelta); PhysicsWorld2D::DeliverCallbacks();
// Queries see the world as of the last step or `PullTransforms`; colliders enabled since then
// are there at the place their transform had when they were enabled.
class PhysicsWorld2D {
public:
    static constexpr int kAllLayers = -1;
    // Longer probes (and infinite ones) are cut to this length.
    static constexpr float kMaxRayDistance = 100000.0f;

    static Vector2 Gravity();
    // Non-finite values are refused with a log error.
    static void SetGravity(Vector2 gravity);

    // Whether ray probes report triggers (true at start).
    static bool RaysHitTriggers();
    static void SetRaysHitTriggers(bool hit);

    // Which layers collide. A change applies to pairs already touching from the next step.
    static void IgnoreLayerPair(int a, int b, bool ignore = true);
    static bool IgnoresLayerPair(int a, int b);
    static uint32_t CollisionMaskOf(int layer);
    static void SetCollisionMaskOf(int layer, uint32_t mask);

    // Bodies and standing colliders take their transforms' places, the world advances by
    // `deltaTime` (nothing for 0, negative or NaN, and nothing for a world without bodies), and
    // moving bodies write their places back.
    // Contacts that began are kept for DeliverCallbacks.
    static void Step(float deltaTime);
    // Calls the contact receivers for the contacts that began in the steps since the last
    // delivery, in the order they began. Pairs with a side destroyed meanwhile are dropped;
    // an exception from a receiver is logged and delivery goes on.
    static void DeliverCallbacks();
    static std::size_t PendingCallbackCount();
    // Bodies and standing colliders take their transforms' places now.
    static void PullTransforms();

    // The nearest hit along `direction` within `distance` on the layers of `layerMask`;
    // triggers count unless RaysHitTriggers is false. A zero direction or a distance of 0
    // or less (or NaN) finds nothing.
    static RayHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Math::Infinity,
                            int layerMask = kAllLayers);
    // Every hit, nearest first (equal distances in a fixed order).
    // Clears `out` first; answers the number of hits.
    static std::size_t RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                  std::vector<RayHit2D>& out);
    static std::vector<RayHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                            float distance = Math::Infinity, int layerMask = kAllLayers);

    // Bodies in the simulation, standing colliders' own bodies included.
    static std::size_t BodyCount();

private:
    friend class Body2D;
    friend class Shape2D;
    friend class ShapeSink;
    struct State;

    static State& Get();
    // The running host's world, or nullptr when no host runs (a component freed after its host).
    static State* Find();
    static b2World& World();
    static uint32_t Generation();
    static void Register(Body2D& body);
    static void Unregister(Body2D& body);
    static void Register(Shape2D& collider);
    static void Unregister(Shape2D& collider);
};

} // namespace Engine
