/*
 * Keeps the 3D settings and the list of registered boxes in one State per host, and answers ray
 * probes by testing the boxes in that list one after another. Raycast and RaycastAll both go
 * through Probe, which checks the arguments, filters by trigger setting and layer, and hands each
 * hit to a visitor that keeps the nearest or collects them. Boxes join and leave through Register
 * and Unregister, and the list order these keep decides between hits at equal distances.
 */
#include "Engine/physics/PhysicsWorld3D.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/physics/BoxShape3D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Process-wide on purpose: each host's world gets a generation no earlier one had, so a
// collider left over from an ended host is never taken for one of the new world's.
uint32_t g_nextWorldGeneration = 1;
} // namespace

struct PhysicsWorld3D::State {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    LayerMatrix matrix;
    // In registration order; a registered box's registryIndex_ is its position here.
    std::vector<BoxShape3D*> colliders;
    uint32_t generation = g_nextWorldGeneration++;
};

PhysicsWorld3D::State& PhysicsWorld3D::Get() { return Host::CurrentAttached<State>(); }

void PhysicsWorld3D::Register(BoxShape3D& collider) {
    State& state = Get();
    // A repeated call in the same world changes nothing. An index left from an earlier world fails
    // the generation test and is replaced.
    if (collider.registryIndex_ >= 0 && collider.generation_ == state.generation) return;
    collider.registryIndex_ = static_cast<int>(state.colliders.size());
    collider.generation_ = state.generation;
    state.colliders.push_back(&collider);
}

void PhysicsWorld3D::Unregister(BoxShape3D& collider) {
    const int index = collider.registryIndex_;
    // Cleared before the early returns, so the box counts as unregistered whichever way this ends.
    collider.registryIndex_ = -1;
    Host* host = Host::CurrentOrNull();
    if (host == nullptr) return; // its host has ended
    State& state = host->Attached<State>();
    // The index is trusted only if the generation matches and that slot really holds this box;
    // otherwise another box could be erased.
    if (collider.generation_ != state.generation || index < 0 ||
        static_cast<std::size_t>(index) >= state.colliders.size() || state.colliders[index] != &collider)
        return;
    // Keeps creation order, so equal distances come out the same way every run.
    state.colliders.erase(state.colliders.begin() + index);
    // Boxes behind the gap move down by one: removing B from A, B, C takes C from index 2 to 1.
    for (std::size_t i = static_cast<std::size_t>(index); i < state.colliders.size(); ++i)
        state.colliders[i]->registryIndex_ = static_cast<int>(i);
}

Vector3 PhysicsWorld3D::Gravity() { return Get().gravity; }
void PhysicsWorld3D::SetGravity(Vector3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::Error("Gravity must be finite");
        return;
    }
    Get().gravity = gravity;
}

bool PhysicsWorld3D::RaysHitTriggers() { return Get().queriesHitTriggers; }
void PhysicsWorld3D::SetRaysHitTriggers(bool hit) { Get().queriesHitTriggers = hit; }

// These pairs are settings only as far as probes go: Probe filters by its own layerMask and does
// not read the matrix.
void PhysicsWorld3D::IgnoreLayerPair(int a, int b, bool ignore) { Get().matrix.SetIgnore(a, b, ignore); }
bool PhysicsWorld3D::IgnoresLayerPair(int a, int b) { return Get().matrix.Ignores(a, b); }
uint32_t PhysicsWorld3D::CollisionMaskOf(int layer) { return Get().matrix.CollisionMask(layer); }
void PhysicsWorld3D::SetCollisionMaskOf(int layer, uint32_t mask) {
    Get().matrix.SetCollisionMask(layer, mask);
}

template <class Visit>
void PhysicsWorld3D::Probe(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           Visit&& visit) {
    // Written as a negation so that NaN is refused too; infinity passes.
    if (!(maxDistance > 0.0f)) return;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return;
    const Vector3 unit = direction.Normalized();
    if (unit == Vector3::Zero() || !std::isfinite(unit.x) || !std::isfinite(unit.y) || !std::isfinite(unit.z))
        return;
    const State& state = Get();
    // kAllLayers (-1) becomes a mask with all 32 bits set.
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    for (BoxShape3D* collider : state.colliders) {
        if (collider->IsTrigger() && !state.queriesHitTriggers) continue;
        const int layer = collider->Owner().Layer();
        // The range test comes first because shifting by a negative count or by 32 and more is
        // undefined. Layer 3 tests bit value 8.
        if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) continue;
        RayHit3D hit;
        if (!collider->Intersect(origin, unit, maxDistance, hit.distance, hit.normal)) continue;
        // The direction has length 1, so the distance is in world units whatever length the caller
        // passed: direction (0, 0, 5) with distance 4 lands 4 units along z.
        hit.point = origin + unit * hit.distance;
        hit.collider = collider;
        visit(hit);
    }
}

RayHit3D PhysicsWorld3D::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 int layerMask) {
    RayHit3D best;
    Probe(origin, direction, maxDistance, layerMask, [&best](const RayHit3D& hit) {
        // The strict comparison keeps the box registered first when distances are equal.
        if (!best || hit.distance < best.distance) best = hit;
    });
    return best;
}

std::size_t PhysicsWorld3D::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, std::vector<RayHit3D>& out) {
    out.clear();
    Probe(origin, direction, maxDistance, layerMask, [&out](const RayHit3D& hit) { out.push_back(hit); });
    // A stable sort keeps registration order among equal distances, so the first entry agrees with
    // Raycast.
    std::stable_sort(out.begin(), out.end(),
                     [](const RayHit3D& a, const RayHit3D& b) { return a.distance < b.distance; });
    return out.size();
}

std::size_t PhysicsWorld3D::ShapeCount() { return Get().colliders.size(); }

} // namespace Engine
