/*
 * Ties a component to a Box2D body that exists between enabling and disabling. Settings,
 * velocities and pending forces are kept here as well, so they can be changed without a body and
 * are carried into the next one. PullFromTransform hands outside moves to the body and
 * PushToTransform writes the simulated pose back, both comparing against the last synced pose.
 * Colliders attach through AddShape and are told to look for a body again when theirs goes. Freed
 * memory blocks and collider lists are recycled per thread.
 */
#include "Engine/physics/Body2D.h"

#include "Engine/core/Log.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Shape2D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/PoseMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {
b2BodyType TypeOf(BodyKind kind) {
    switch (kind) {
    case BodyKind::Kinematic:
        return b2_kinematicBody;
    case BodyKind::Static:
        return b2_staticBody;
    case BodyKind::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Kept per thread, like the heap it stands in front of: plain memory, no state of any world.
// Both lists are sized once, so keeping a block or a list never allocates while freeing.
constexpr std::size_t kMaxSpares = 256;
struct SpareStorage {
    std::vector<void*> blocks;
    std::vector<std::vector<Shape2D*>> lists;
    SpareStorage();
    ~SpareStorage();
};
// Cleared as the thread's storage goes, so a body freed after that uses the heap.
thread_local SpareStorage* t_spares = nullptr;
SpareStorage::SpareStorage() {
    blocks.reserve(kMaxSpares);
    lists.reserve(kMaxSpares);
    t_spares = this;
}
SpareStorage::~SpareStorage() {
    t_spares = nullptr;
    for (void* block : blocks)
        ::operator delete(block);
}
// Constructed on a thread's first call, which also sets t_spares. Code that frees or merely
// borrows reads t_spares instead, so it never creates the storage.
SpareStorage& Spares() {
    thread_local SpareStorage spares;
    return spares;
}

bool RefuseNonFinite(float value, const char* what, const Object* context) {
    if (std::isfinite(value)) return false;
    Log::Error(std::string(what) + " must be finite", context);
    return true;
}
} // namespace

// The velocities are read through the accessors, so a copy of a simulated body starts with its
// current motion rather than the last stored one. The Box2D body, collider list and pending forces
// are not taken over.
Body2D::Body2D(const Body2D& other)
    : Component(other), kind_(other.kind_), mass_(other.mass_), gravityScale_(other.gravityScale_),
      linearDrag_(other.linearDrag_), angularDrag_(other.angularDrag_),
      freezeRotation_(other.freezeRotation_), velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

Body2D::~Body2D() {
    // Without reattaching: the colliders just forget this body. The list is empty afterwards but
    // keeps its capacity, which is what makes it worth handing on.
    DestroyBody(false);
    if (t_spares != nullptr && colliders_.capacity() > 0 && t_spares->lists.size() < kMaxSpares)
        t_spares->lists.push_back(std::move(colliders_));
}

void* Body2D::operator new(std::size_t size) {
    SpareStorage& spares = Spares();
    // A derived class asks for a different size when it adds members, and a spare block fits
    // exactly one Body2D.
    if (size == sizeof(Body2D) && !spares.blocks.empty()) {
        void* block = spares.blocks.back();
        spares.blocks.pop_back();
        return block;
    }
    return ::operator new(size);
}

void Body2D::KeepStorageFor(int count) {
    SpareStorage& spares = Spares();
    // Adds up to count blocks on top of those already spare, within the limit: with 250 kept, a
    // count of 10 adds 6.
    for (int i = 0; i < count && spares.blocks.size() < kMaxSpares; ++i)
        spares.blocks.push_back(::operator new(sizeof(Body2D)));
    for (int i = 0; i < count && spares.lists.size() < kMaxSpares; ++i) {
        spares.lists.emplace_back();
        // Gives the list a capacity above zero, so the first collider added to it needs no
        // allocation.
        spares.lists.back().reserve(1);
    }
}

void Body2D::operator delete(void* block, std::size_t size) noexcept {
    // The push cannot allocate, since room for kMaxSpares entries was reserved up front; this
    // function is noexcept and must not throw.
    if (size == sizeof(Body2D) && t_spares != nullptr && t_spares->blocks.size() < kMaxSpares) {
        t_spares->blocks.push_back(block);
        return;
    }
    ::operator delete(block);
}

// A pointer made under another world generation counts as no body, so it is never dereferenced.
// Code here goes through this check instead of trusting body_ alone.
b2Body* Body2D::LiveBody() const {
    return body_ != nullptr && generation_ == PhysicsWorld2D::Generation() ? body_ : nullptr;
}

bool Body2D::IsSimulated() const { return LiveBody() != nullptr; }

void Body2D::OnEnable() { CreateBody(); }
void Body2D::OnDisable() { DestroyBody(true); }
void Body2D::OnDestroy() { DestroyBody(true); }

void Body2D::CreateBody() {
    // Saves the motion of a body that is still live into velocity_ and angularVelocity_, so its
    // replacement carries on at the same speed.
    DestroyBody(false);
    const PoseMath::Pose pose = PoseMath::PoseOf(GetTransform());
    if (!pose.Finite()) {
        Log::Error("A body cannot start at a non-finite place", this);
        return;
    }
    b2BodyDef def;
    def.type = TypeOf(kind_);
    def.position.Set(pose.position.x, pose.position.y);
    // Angles are degrees on this side and radians in Box2D: 90 becomes about 1.571.
    def.angle = pose.angle * Math::DegreesToRadians;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * Math::DegreesToRadians;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = PhysicsWorld2D::World().CreateBody(&def);
    generation_ = PhysicsWorld2D::Generation();
    // Records the starting pose as synced, so the next PullFromTransform does not take it for an
    // outside move.
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
    PhysicsWorld2D::Register(*this);
    ApplyMass();
    // Continuous force gathered without a body, or already given to a previous one, is handed to
    // the new body. It goes to the centre, because any turning part was collected separately in
    // pendingTorque_.
    if (kind_ == BodyKind::Dynamic && (pendingForce_.x != 0.0f || pendingForce_.y != 0.0f))
        body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
    if (kind_ == BodyKind::Dynamic && pendingTorque_ != 0.0f) body_->ApplyTorque(pendingTorque_, true);

    // Colliders below that are in the world move over when this is now their nearest body.
    // The list is kept for the next body: an attach makes no body, so it is never in use twice.
    static std::vector<Shape2D*> colliders;
    Owner().GetComponentsInChildren<Shape2D>(false, colliders);
    for (Shape2D* collider : colliders)
        if (collider->IsSimulated()) collider->Attach();
    colliders.clear();
}

void Body2D::DestroyBody(bool reattach) {
    b2Body* body = LiveBody();
    // Runs even when there is no live body, so a component whose body belonged to another
    // generation is taken off the world's register too.
    PhysicsWorld2D::Unregister(*this);
    if (body != nullptr) {
        // The motion has to be read before the body is destroyed; Velocity and the next CreateBody
        // use these stored values.
        const b2Vec2 v = body->GetLinearVelocity();
        velocity_ = {v.x, v.y};
        angularVelocity_ = body->GetAngularVelocity() * Math::RadiansToDegrees;
        // The colliders trade lists with a kept one, so both keep their room. No body is
        // destroyed while they attach again, so the kept list is never in use twice. The kept
        // one has room from the start, or the first body traded would hand back an empty list.
        static std::vector<Shape2D*> colliders = [] {
            std::vector<Shape2D*> list;
            list.reserve(4);
            return list;
        }();
        colliders.clear();
        // With the list moved out, a RemoveShape call made during the loops below edits the empty
        // member and cannot disturb the iteration.
        colliders.swap(colliders_);
        // Box2D frees a body's fixtures along with it, so the colliders must let go before
        // DestroyBody.
        for (Shape2D* collider : colliders)
            collider->ForgetBody();
        body_ = nullptr; // before the colliders look for a body again
        PhysicsWorld2D::World().DestroyBody(body);
        if (reattach)
            for (Shape2D* collider : colliders)
                if (collider->IsActiveAndEnabled()) collider->Attach();
        colliders.clear();
    }
    // Also reached without a live body, where it drops an outdated pointer without touching Box2D.
    body_ = nullptr;
    generation_ = 0;
    colliders_.clear();
}

void Body2D::ApplyMass() {
    b2Body* body = LiveBody();
    if (body == nullptr || kind_ != BodyKind::Dynamic) return;
    // The shapes (density 1, triggers 0) place the mass; its amount is ours.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    if (data.mass > 0.0f) {
        // Inertia grows in proportion to mass: shapes weighing 4 with inertia 2 and a set mass of
        // 6 give inertia 3.
        data.I *= mass_ / data.mass;
    } else {
        // With no shapes, or triggers alone, there is no mass to scale, so the body gets its mass
        // at the origin and no inertia; torque then does not turn it.
        data.center.SetZero();
        data.I = 0.0f;
    }
    data.mass = mass_;
    body->SetMassData(&data);
}

void Body2D::AddShape(Shape2D& collider) {
    // A list without capacity would allocate on the first push, so a recycled one is taken when
    // there is one.
    if (colliders_.capacity() == 0 && t_spares != nullptr && !t_spares->lists.empty()) {
        colliders_.swap(t_spares->lists.back());
        t_spares->lists.pop_back();
    }
    // Attaching the same collider twice lists it once, but the mass is worked out again either
    // way.
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.push_back(&collider);
    ApplyMass();
}

void Body2D::RemoveShape(Shape2D& collider) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    ApplyMass();
}

void Body2D::SetKind(BodyKind kind) {
    // Must be set before ApplyMass, which returns early unless kind_ is dynamic. SetType makes
    // Box2D recompute the mass from the shapes, so the set amount has to be restored.
    kind_ = kind;
    if (b2Body* body = LiveBody()) {
        body->SetType(TypeOf(kind));
        ApplyMass();
    }
}

void Body2D::SetMass(float mass) {
    // The negated test also catches NaN, which fails every comparison; infinity passes it and is
    // caught by isfinite.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("A body's mass must be above 0", this);
        return;
    }
    mass_ = mass;
    ApplyMass();
}

void Body2D::SetGravityScale(float scale) {
    if (RefuseNonFinite(scale, "Gravity scale", this)) return;
    // Stored even without a body, since CreateBody reads it; the drag setters work the same way.
    gravityScale_ = scale;
    if (b2Body* body = LiveBody()) body->SetGravityScale(scale);
}

void Body2D::SetLinearDrag(float drag) {
    if (RefuseNonFinite(drag, "Drag", this)) return;
    linearDrag_ = drag;
    if (b2Body* body = LiveBody()) body->SetLinearDamping(drag);
}

void Body2D::SetAngularDrag(float drag) {
    if (RefuseNonFinite(drag, "Drag", this)) return;
    angularDrag_ = drag;
    if (b2Body* body = LiveBody()) body->SetAngularDamping(drag);
}

void Body2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (b2Body* body = LiveBody()) {
        body->SetFixedRotation(freeze); // recomputes the mass from the shapes
        ApplyMass();
    }
}

Vector2 Body2D::Velocity() const {
    if (b2Body* body = LiveBody()) return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    return velocity_;
}

void Body2D::SetVelocity(Vector2 velocity) {
    if (!PoseMath::Finite(velocity)) {
        Log::Error("Velocity must be finite", this);
        return;
    }
    velocity_ = velocity;
    if (b2Body* body = LiveBody()) body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Body2D::AngularVelocity() const {
    if (b2Body* body = LiveBody()) return body->GetAngularVelocity() * Math::RadiansToDegrees;
    return angularVelocity_;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (RefuseNonFinite(degreesPerSecond, "Angular velocity", this)) return;
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = LiveBody()) body->SetAngularVelocity(degreesPerSecond * Math::DegreesToRadians);
}

Vector2 Body2D::Position() const {
    if (b2Body* body = LiveBody()) return {body->GetPosition().x, body->GetPosition().y};
    return PoseMath::PoseOf(GetTransform()).position;
}

float Body2D::Rotation() const {
    if (b2Body* body = LiveBody()) return body->GetAngle() * Math::RadiansToDegrees;
    return PoseMath::PoseOf(GetTransform()).angle;
}

void Body2D::ApplyForce(Vector2 force, ForceKind kind) {
    if (!PoseMath::Finite(force)) {
        Log::Error("Force must be finite", this);
        return;
    }
    if (kind_ != BodyKind::Dynamic) return;
    b2Body* body = LiveBody();
    if (kind == ForceKind::Impulse) {
        if (body != nullptr) {
            body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
        } else {
            // Without a body the impulse becomes a speed change at once: 6 on a mass of 2 adds 3.
            // The next body starts with that velocity.
            velocity_ += force / mass_;
        }
        return;
    }
    // Recorded whether or not a body exists, so a body created later can be given the same force.
    pendingForce_ += force;
    if (body != nullptr) body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Body2D::ApplyForceAt(Vector2 force, Vector2 worldPoint, ForceKind kind) {
    if (!PoseMath::Finite(force) || !PoseMath::Finite(worldPoint)) {
        Log::Error("Force and its point must be finite", this);
        return;
    }
    b2Body* body = LiveBody();
    if (body == nullptr || kind_ != BodyKind::Dynamic) {
        // Without a body there is no centre of mass to measure from, so the point is dropped and
        // the force acts as if at the centre. For other kinds ApplyForce does nothing.
        ApplyForce(force, kind);
        return;
    }
    const b2Vec2 f(force.x, force.y);
    const b2Vec2 p(worldPoint.x, worldPoint.y);
    if (kind == ForceKind::Impulse) {
        body->ApplyLinearImpulse(f, p, true);
        return;
    }
    pendingForce_ += force;
    const b2Vec2 arm = p - body->GetWorldCenter();
    // Splits an off-centre force into a central force plus a torque, the form CreateBody can
    // replay. An arm of (2, 0) and a force of (0, 3) give a torque of 6.
    pendingTorque_ += b2Cross(arm, f);
    body->ApplyForce(f, p, true);
}

void Body2D::ApplyTorque(float torque, ForceKind kind) {
    if (RefuseNonFinite(torque, "Torque", this)) return;
    if (kind_ != BodyKind::Dynamic) return;
    b2Body* body = LiveBody();
    if (kind == ForceKind::Impulse) {
        // An angular impulse without a body has no effect, unlike a linear one; continuous torque
        // is kept below.
        if (body != nullptr) body->ApplyAngularImpulse(torque, true);
        return;
    }
    pendingTorque_ += torque;
    if (body != nullptr) body->ApplyTorque(torque, true);
}

bool Body2D::IsAwake() const {
    b2Body* body = LiveBody();
    return body != nullptr && body->IsAwake();
}

void Body2D::PullFromTransform() {
    b2Body* body = LiveBody();
    if (body == nullptr) return;
    const PoseMath::Pose pose = PoseMath::PoseOf(GetTransform());
    // Exact comparison is intended: both sides come from PoseOf, so an untouched transform matches
    // and a sleeping body is not woken for nothing.
    if (pose.position == syncedPosition_ && pose.angle == syncedAngle_) return;
    // The body stays where it was and the synced pose is left alone, so the transform is looked at
    // again on the next call.
    if (!pose.Finite()) return;
    body->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle * Math::DegreesToRadians);
    body->SetAwake(true);
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
}

void Body2D::PushToTransform() {
    b2Body* body = LiveBody();
    // Static and sleeping bodies are not moved by the simulation, so their transforms need no
    // write.
    if (body == nullptr || kind_ == BodyKind::Static || !body->IsAwake()) return;
    Transform& transform = GetTransform();
    const b2Vec2 p = body->GetPosition();
    // The simulation knows just x and y, so the depth is taken from the transform and written back
    // unchanged.
    const float z = transform.Position().z;
    transform.SetPose(Vector3(p.x, p.y, z),
                                     PoseMath::ZRotation(body->GetAngle() * Math::RadiansToDegrees));
    // Read back, so rounding through the parents is not taken for a move next time.
    const PoseMath::Pose pose = PoseMath::PoseOf(transform);
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
}

} // namespace Engine
