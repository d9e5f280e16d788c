/*
 * Casts rays in two alternative directions, from one or two origins, and reduces the answers to a
 * single hit plus flags. The priority versions prefer the first direction whatever the distances,
 * while the closest versions compare distances. Priority casts change the physics world's global
 * trigger setting for their duration and restore it on return; the closest versions leave it
 * alone, so the 2D one runs under whatever setting is current.
 */
#include "ExternalShared/collections/geometry/RaycastHelpers.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/physics/BoxShape3D.h"
#include "Engine/physics/Shape2D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/PhysicsWorld3D.h"

using Engine::RayHit2D;
using Engine::RayHit3D;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Sets the trigger setting for one call and puts it back however the call ends.
class TriggerSetting {
public:
    // The old value is read in the initialiser list, before the body overwrites the setting.
    // Reading it later would save the new value and make the restore useless.
    explicit TriggerSetting(bool hitTrigger) : saved_(Engine::PhysicsWorld2D::RaysHitTriggers()) {
        Engine::PhysicsWorld2D::SetRaysHitTriggers(hitTrigger);
    }
    ~TriggerSetting() { Engine::PhysicsWorld2D::SetRaysHitTriggers(saved_); }
    // A copy would restore the setting a second time, possibly after someone else had changed it,
    // so copying is disabled.
    TriggerSetting(const TriggerSetting&) = delete;
    TriggerSetting& operator=(const TriggerSetting&) = delete;

private:
    bool saved_;
};

// The z of the position is dropped, since the 2D world has no depth.
RayHit2D Probe(Vector3 position, Vector2 direction, float distance, int layerMask) {
    return Engine::PhysicsWorld2D::Raycast(Vector2(position.x, position.y), direction, distance, layerMask);
}

// Both info texts: "Didhit: <b> it was the first? <b> Info: <name or none> (<coordinates>)".
template <class Collider>
std::string InfoText(bool didHit, bool firstHit, const Engine::Ref<Collider>& collider,
                     std::initializer_list<float> coordinates) {
    std::string text = "Didhit: ";
    Engine::NumberFormat::AppendTo(text, didHit);
    text += " it was the first? ";
    Engine::NumberFormat::AppendTo(text, firstHit);
    text += " Info: ";
    // After a miss there is no collider to name, so the pointer is tested before Name is called.
    const Collider* hit = collider.Get();
    text += hit != nullptr ? hit->Name() : std::string("none");
    text += " (";
    bool first = true;
    for (float c : coordinates) {
        if (!first) text += ", ";
        first = false;
        Engine::NumberFormat::AppendTo(text, c, "F1");
    }
    text += ")";
    return text;
}

} // namespace

std::string Raycast2DHelper::Raycast2DInfo::ToString() const {
    return InfoText(DidHit, FirstHit, Hit.collider, {Hit.point.x, Hit.point.y});
}

std::string RaycastHelper::RaycastInfo::ToString() const {
    return InfoText(DidHit, FirstHit, Hit.collider, {Hit.point.x, Hit.point.y, Hit.point.z});
}

Raycast2DHelper::Raycast2DInfo Raycast2DHelper::RaycastPriority(Vector3 position, float distance,
                                                                int layerMask, bool hitTrigger) {
    // Without explicit directions, down is preferred over up.
    return RaycastPriority(position, Vector2(0.0f, -1.0f), Vector2(0.0f, 1.0f), distance, layerMask,
                           hitTrigger);
}

Raycast2DHelper::Raycast2DInfo Raycast2DHelper::RaycastPriority(Vector3 position, Vector2 firstDirection,
                                                                Vector2 secondDirection, float distance,
                                                                int layerMask, bool hitTrigger) {
    // Must be declared before the rays are cast and live until the return; as an unnamed temporary
    // it would restore the setting before the first ray.
    TriggerSetting setting(hitTrigger);
    const RayHit2D a = Probe(position, firstDirection, distance, layerMask);
    const RayHit2D b = Probe(position, secondDirection, distance, layerMask);
    Raycast2DInfo info;
    // A hit of the first ray wins even if the second one is nearer. When both miss, this copies
    // the second ray's empty result and DidHit stays false.
    info.Hit = a ? a : b;
    info.FirstHit = static_cast<bool>(a);
    info.DidHit = a || b;
    return info;
}

Raycast2DHelper::Raycast2DInfo Raycast2DHelper::RaycastPriority(Vector3 positionA, Vector3 positionB,
                                                                Vector2 firstDirection,
                                                                Vector2 secondDirection, float distance,
                                                                int layerMask, bool hitTrigger,
                                                                bool calcMin) {
    TriggerSetting setting(hitTrigger);
    const RayHit2D a1 = Probe(positionA, firstDirection, distance, layerMask);
    const RayHit2D a2 = Probe(positionA, secondDirection, distance, layerMask);
    const RayHit2D b1 = Probe(positionB, firstDirection, distance, layerMask);
    const RayHit2D b2 = Probe(positionB, secondDirection, distance, layerMask);

    Raycast2DInfo info;
    // Each entry joins one ray from A with one from B, in order of preference: both in the first
    // direction, then mixed, then both in the second. The first pair in which both rays hit
    // decides the result.
    const RayHit2D* pairs[4][2] = {{&a1, &b1}, {&a1, &b2}, {&a2, &b1}, {&a2, &b2}};
    for (const auto& pair : pairs) {
        const RayHit2D& first = *pair[0];
        const RayHit2D& second = *pair[1];
        if (!first || !second) continue;
        // The collider and other details come from A's hit; only the point is blended with B's.
        info.Hit = first;
        info.Hit.point = (first.point + second.point) * 0.5f;
        // Keeps the midpoint's x but takes the lower y. Hits at (0, 2) and (4, 4) give (2, 3)
        // normally and (2, 2) with calcMin.
        if (calcMin) info.Hit.point.y = first.point.y < second.point.y ? first.point.y : second.point.y;
        info.DidHit = true;
        return info;
    }
    // Reached only when at least one origin missed in both directions, since a hit from each would
    // have formed a pair. The first direction is still tried before the second.
    for (const RayHit2D* single : {&a1, &b1, &a2, &b2}) {
        if (!*single) continue;
        info.Hit = *single;
        info.DidHit = true;
        return info;
    }
    return info;
}

Raycast2DHelper::Raycast2DInfo Raycast2DHelper::RaycastClosest(Vector3 position, Vector2 firstDirection,
                                                               Vector2 secondDirection, float distance,
                                                               int layerMask) {
    // The rays start one unit above the position, and distance counts from there: a straight-down
    // ray of length 3 from y = 0 ends at y = -2.
    const Vector3 origin(position.x, position.y + 1.0f, position.z);
    const Vector2 from(origin.x, origin.y);
    const RayHit2D a = Probe(origin, firstDirection, distance, layerMask);
    const RayHit2D b = Probe(origin, secondDirection, distance, layerMask);
    Raycast2DInfo info;
    if (a && b) {
        // Distances are measured from the raised origin, not from the caller's position. On a tie
        // the second ray's hit is taken.
        info.Hit = Vector2::Distance(from, a.point) < Vector2::Distance(from, b.point) ? a : b;
    } else if (a || b) {
        info.Hit = a ? a : b;
    }
    info.DidHit = a || b;
    // Tells that the first ray hit something, not that its hit was chosen: it is also true when
    // the second ray's nearer hit was returned.
    info.FirstHit = static_cast<bool>(a);
    return info;
}

RaycastHelper::RaycastInfo RaycastHelper::RaycastClosest(Vector3 position, Vector3 firstDirection,
                                                         Vector3 secondDirection, float distance,
                                                         int layerMask) {
    // Unlike the 2D version, the rays start exactly at the given position.
    const RayHit3D a = Engine::PhysicsWorld3D::Raycast(position, firstDirection, distance, layerMask);
    const RayHit3D b = Engine::PhysicsWorld3D::Raycast(position, secondDirection, distance, layerMask);
    RaycastInfo info;
    if (!a && !b) return info;
    if (a && b) {
        // The strict comparison gives a tie to the second direction here too.
        info.Hit = Vector3::Distance(position, a.point) < Vector3::Distance(position, b.point) ? a : b;
    } else {
        info.Hit = a ? a : b;
    }
    info.DidHit = true;
    info.FirstHit = static_cast<bool>(a);
    return info;
}
