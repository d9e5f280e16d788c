#include "Engine/physics/PhysicsWorld2D.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/Shape2D.h"
#include "Engine/physics/ContactListener2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

namespace Engine {

namespace {

Shape2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Shape2D*>(fixture->GetUserData().pointer);
}

Vector2 ToVector(const b2Vec2& v) { return {v.x, v.y}; }

// A contact that began during a step, kept until delivery.
struct ContactEvent {
    uint64_t idA = 0;
    uint64_t idB = 0;
    Shape2D* a = nullptr;
    Shape2D* b = nullptr;
    bool trigger = false;
    Vector2 velocityA;
    Vector2 velocityB;
    Vector2 point;
    Vector2 normal; // from a to b
};

class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !matrix_.Ignores(ColliderOf(a)->Owner().Layer(), ColliderOf(b)->Owner().Layer());
    }

private:
    const LayerMatrix& matrix_;
};

// Only records: nothing may change the world from inside a step.
class ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(std::vector<ContactEvent>& events) : events_(events) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ContactEvent event;
        event.a = ColliderOf(fa);
        event.b = ColliderOf(fb);
        event.idA = event.a->Id();
        event.idB = event.b->Id();
        event.trigger = fa->IsSensor() || fb->IsSensor();
        event.velocityA = ToVector(fa->GetBody()->GetLinearVelocity());
        event.velocityB = ToVector(fb->GetBody()->GetLinearVelocity());
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        if (contact->GetManifold()->pointCount > 0) {
            event.point = ToVector(manifold.points[0]);
            event.normal = ToVector(manifold.normal);
        } else {
            event.point = ToVector(fa->GetBody()->GetPosition());
            event.normal = (ToVector(fb->GetBody()->GetPosition()) - event.point).Normalized();
        }
        events_.push_back(event);
    }

private:
    std::vector<ContactEvent>& events_;
};

class RayCollector : public b2RayCastCallback {
public:
    RayCollector(float length, int layerMask, bool hitTriggers, std::vector<RayHit2D>* all)
        : length_(length), layerMask_(static_cast<uint32_t>(layerMask)), hitTriggers_(hitTriggers),
          all_(all) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        // -1 skips the fixture without shortening the ray, so what lies behind it still counts.
        if (fixture->IsSensor() && !hitTriggers_) return -1.0f;
        Shape2D* collider = ColliderOf(fixture);
        const int layer = collider->Owner().Layer();
        if (layer < 0 || layer > 31 || (layerMask_ & (1u << layer)) == 0) return -1.0f;
        RayHit2D hit;
        hit.point = ToVector(point);
        hit.centroid = hit.point;
        hit.normal = ToVector(normal);
        hit.fraction = fraction;
        hit.distance = fraction * length_;
        hit.collider = collider;
        if (all_ != nullptr) {
            all_->push_back(hit);
            return 1.0f;
        }
        if (!best || fraction < best.fraction) best = hit;
        return fraction;
    }

    RayHit2D best;

private:
    float length_;
    uint32_t layerMask_;
    bool hitTriggers_;
    std::vector<RayHit2D>* all_;
};

// The probe's end point, or false when the probe can find nothing.
bool ProbeEnds(Vector2 origin, Vector2 direction, float& distance, b2Vec2& from, b2Vec2& to) {
    if (!(distance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
    if (distance > PhysicsWorld2D::kMaxRayDistance) distance = PhysicsWorld2D::kMaxRayDistance;
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) return false;
    const Vector2 unit = direction.Normalized();
    if (unit.x == 0.0f && unit.y == 0.0f) return false;
    from.Set(origin.x, origin.y);
    to.Set(origin.x + unit.x * distance, origin.y + unit.y * distance);
    return (to - from).LengthSquared() > 0.0f;
}

void Deliver(Shape2D& own, Shape2D& other, const ContactEvent& event, bool ownIsA) {
    Contact2D contact;
    contact.collider = &own;
    contact.otherCollider = &other;
    contact.relativeVelocity = ownIsA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
    contact.point = event.point;
    contact.normal = ownIsA ? event.normal : -event.normal;

    // The collider's object, then its body's object when that is another one.
    SceneObject* objects[2] = {&own.Owner(), nullptr};
    if (Body2D* body = own.AttachedBody(); body != nullptr && &body->Owner() != objects[0])
        objects[1] = &body->Owner();
    // The receivers of one contact: a few at most, held on the stack (a list only past that).
    constexpr std::size_t kHeld = 16;
    std::pair<Component*, uint64_t> held[kHeld];
    std::vector<std::pair<Component*, uint64_t>> more;
    std::size_t count = 0;
    for (SceneObject* object : objects) {
        if (object == nullptr) continue;
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component* component = object->ComponentAt(i);
            if (component == nullptr || dynamic_cast<ContactListener2D*>(component) == nullptr) continue;
            if (count < kHeld)
                held[count] = {component, component->Id()};
            else
                more.emplace_back(component, component->Id());
            ++count;
        }
    }
    for (std::size_t r = 0; r < count; ++r) {
        const auto& [component, id] = r < kHeld ? held[r] : more[r - kHeld];
        // An earlier receiver may have destroyed either collider (the contact is over) or
        // just this receiver (the others still hear of it).
        if (!ObjectTable::IsAlive(event.idA) || !ObjectTable::IsAlive(event.idB)) return;
        if (!ObjectTable::IsAlive(id) || !component->IsActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<ContactListener2D*>(component);
        try {
            if (event.trigger) {
                listener->TriggerEntered(own, other);
            } else {
                listener->CollisionEntered(contact);
            }
        } catch (const std::exception& error) {
            Log::Exception(error, component);
        }
    }
}

// Process-wide on purpose: each host's world gets a generation no earlier world had, so a
// collider left over from an ended host never takes the new world's bodies for its own.
uint32_t g_nextWorldGeneration = 1;

constexpr std::size_t kContactRoom = 256;
} // namespace

struct PhysicsWorld2D::State {
    // The world steps in every fixed step, after the components' fixed update; contact calls
    // are delivered after the step, never from inside it.
    explicit State(Host& host) : generation(g_nextWorldGeneration++), filter(matrix), recorder(pending) {
        // Room for a burst of pieces all touching at once, so the lists do not grow mid-run.
        pending.reserve(kContactRoom);
        delivering.reserve(kContactRoom);
        host.AddFrameHook(FramePhase::FixedStep, [&host] {
            PhysicsWorld2D::Step(host.FixedDeltaTime());
            PhysicsWorld2D::DeliverCallbacks();
        });
    }

    std::unique_ptr<b2World> world;
    uint32_t generation;
    Vector2 gravity{0.0f, -9.81f};
    bool queriesHitTriggers = true;
    LayerMatrix matrix;
    LayerFilter filter;
    std::vector<ContactEvent> pending;
    // The contacts being delivered; kept, so the two lists trade their room and a warm run
    // allocates nothing. A delivery inside a delivery uses a list of its own.
    std::vector<ContactEvent> delivering;
    bool inDelivery = false;
    ContactRecorder recorder;
    std::vector<Body2D*> bodies;
    std::vector<Shape2D*> colliders;
    bool refilterAll = false;
};

PhysicsWorld2D::State& PhysicsWorld2D::Get() { return Host::CurrentAttached<State>(); }

PhysicsWorld2D::State* PhysicsWorld2D::Find() {
    Host* host = Host::CurrentOrNull();
    return host != nullptr ? &host->Attached<State>() : nullptr;
}

b2World& PhysicsWorld2D::World() {
    State& state = Get();
    if (!state.world) {
        state.world = std::make_unique<b2World>(b2Vec2(state.gravity.x, state.gravity.y));
        state.world->SetContactFilter(&state.filter);
        state.world->SetContactListener(&state.recorder);
    }
    return *state.world;
}

uint32_t PhysicsWorld2D::Generation() {
    const State* state = Find();
    return state != nullptr ? state->generation : 0;
}

namespace {
template <class T, class Index> void AddTo(std::vector<T*>& list, T& item, Index T::*index) {
    if (item.*index >= 0) return;
    item.*index = static_cast<int>(list.size());
    list.push_back(&item);
}
template <class T, class Index> void RemoveFrom(std::vector<T*>* list, T& item, Index T::*index) {
    const int at = item.*index;
    item.*index = -1;
    if (list == nullptr) return; // its host has ended
    if (at < 0 || static_cast<std::size_t>(at) >= list->size() || (*list)[at] != &item) return;
    // Swap-remove; the moved item learns its new place.
    T* last = list->back();
    (*list)[at] = last;
    if (last != &item) last->*index = at;
    list->pop_back();
}
} // namespace

void PhysicsWorld2D::Register(Body2D& body) { AddTo(Get().bodies, body, &Body2D::registryIndex_); }
void PhysicsWorld2D::Unregister(Body2D& body) {
    State* state = Find();
    RemoveFrom(state != nullptr ? &state->bodies : nullptr, body, &Body2D::registryIndex_);
}
void PhysicsWorld2D::Register(Shape2D& collider) {
    AddTo(Get().colliders, collider, &Shape2D::registryIndex_);
}
void PhysicsWorld2D::Unregister(Shape2D& collider) {
    State* state = Find();
    RemoveFrom(state != nullptr ? &state->colliders : nullptr, collider, &Shape2D::registryIndex_);
}

Vector2 PhysicsWorld2D::Gravity() { return Get().gravity; }
void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Log::Error("Gravity must be finite");
        return;
    }
    State& state = Get();
    state.gravity = gravity;
    if (state.world) state.world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

bool PhysicsWorld2D::RaysHitTriggers() { return Get().queriesHitTriggers; }
void PhysicsWorld2D::SetRaysHitTriggers(bool hit) { Get().queriesHitTriggers = hit; }

void PhysicsWorld2D::IgnoreLayerPair(int a, int b, bool ignore) {
    Get().matrix.SetIgnore(a, b, ignore);
    Get().refilterAll = true;
}
bool PhysicsWorld2D::IgnoresLayerPair(int a, int b) { return Get().matrix.Ignores(a, b); }
uint32_t PhysicsWorld2D::CollisionMaskOf(int layer) { return Get().matrix.CollisionMask(layer); }
void PhysicsWorld2D::SetCollisionMaskOf(int layer, uint32_t mask) {
    Get().matrix.SetCollisionMask(layer, mask);
    Get().refilterAll = true;
}

void PhysicsWorld2D::PullTransforms() {
    State& state = Get();
    for (Body2D* body : state.bodies)
        body->PullFromTransform();
    const bool all = std::exchange(state.refilterAll, false);
    for (Shape2D* collider : state.colliders) {
        collider->PullFromTransform();
        const int layer = collider->Owner().Layer();
        if (all || layer != collider->syncedLayer_) {
            collider->syncedLayer_ = layer;
            for (b2Fixture* fixture : collider->fixtures_)
                fixture->Refilter();
        }
    }
}

void PhysicsWorld2D::Step(float deltaTime) {
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    State& state = Get();
    b2World& world = World();
    PullTransforms();
    // A world without bodies has nothing to advance, and the library's step would spend the
    // idle frame in its own timers.
    if (world.GetBodyCount() > 0) world.Step(deltaTime, 8, 3);
    for (Body2D* body : state.bodies) {
        body->PushToTransform();
        body->pendingForce_ = Vector2();
        body->pendingTorque_ = 0.0f;
    }
}

void PhysicsWorld2D::DeliverCallbacks() {
    State& state = Get();
    if (state.pending.empty()) return;
    std::vector<ContactEvent> own;
    std::vector<ContactEvent>& events = state.inDelivery ? own : state.delivering;
    const bool outer = !state.inDelivery;
    state.inDelivery = true;
    events.clear();
    events.swap(state.pending);
    for (const ContactEvent& event : events) {
        if (!ObjectTable::IsAlive(event.idA) || !ObjectTable::IsAlive(event.idB)) continue;
        Deliver(*event.a, *event.b, event, true);
        if (!ObjectTable::IsAlive(event.idA) || !ObjectTable::IsAlive(event.idB)) continue;
        Deliver(*event.b, *event.a, event, false);
    }
    events.clear();
    if (outer) state.inDelivery = false;
    // Contacts that began in a step run by a receiver stay pending for the next delivery.
}

std::size_t PhysicsWorld2D::PendingCallbackCount() { return Get().pending.size(); }

RayHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    b2Vec2 from, to;
    if (!ProbeEnds(origin, direction, distance, from, to) || !Get().world) return {};
    RayCollector collector(distance, layerMask, Get().queriesHitTriggers, nullptr);
    World().RayCast(&collector, from, to);
    return collector.best;
}

std::size_t PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                       std::vector<RayHit2D>& out) {
    out.clear();
    b2Vec2 from, to;
    if (!ProbeEnds(origin, direction, distance, from, to) || !Get().world) return 0;
    RayCollector collector(distance, layerMask, Get().queriesHitTriggers, &out);
    World().RayCast(&collector, from, to);
    // The tree reports in no particular order; ties fall back to creation order.
    std::sort(out.begin(), out.end(), [](const RayHit2D& a, const RayHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider.Id() < b.collider.Id();
    });
    return out.size();
}

std::vector<RayHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                 int layerMask) {
    std::vector<RayHit2D> out;
    RaycastAll(origin, direction, distance, layerMask, out);
    return out;
}

std::size_t PhysicsWorld2D::BodyCount() {
    const State& state = Get();
    return state.world ? static_cast<std::size_t>(state.world->GetBodyCount()) : 0;
}

} // namespace Engine
