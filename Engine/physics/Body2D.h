#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class b2Body;

namespace Engine {

class Shape2D;

enum class BodyKind { Dynamic, Kinematic, Static };
// A continuous push over the next step, or an instant change of momentum.
enum class ForceKind { Force, Impulse };

// A simulated body. Colliders on its object and on its children (unless a nearer body sits in
// between) move with it. While its object is active the body exists in the physics world: it
// starts where the transform is, follows the transform when something else moves it, and a
// dynamic or kinematic body writes its new place back to the transform after every step.
// Angles are degrees, counter-clockwise about z.
class Body2D : public Component {
public:
    Body2D() = default;
    // Copies the settings and the velocities; the copy gets its own simulated body.
    Body2D(const Body2D& other);
    ~Body2D() override;

    // Bodies come and go with every burst of pieces; a freed body's storage and its collider
    // list are kept for the next one, so a warm game adds and removes bodies without the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    // Sets storage aside for `count` more bodies (up to a bound), for a game object that knows
    // it will add that many at once later, so its first time needs the heap no more than the next.
    static void KeepStorageFor(int count);

    BodyKind Kind() const { return kind_; }
    void SetKind(BodyKind kind);

    // The whole body's mass; values of 0 or less (and NaN) are refused with a log error.
    // The colliders' shapes only decide where the mass sits, not how much there is.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's place in the world (the transform's x and y before it is simulated).
    Vector2 Position() const;
    float Rotation() const;

    // Forces act on the centre of mass and are used up by the next step; impulses change the
    // velocity at once. Non-finite values are refused with a log error.
    void ApplyForce(Vector2 force, ForceKind kind = ForceKind::Force);
    void ApplyForceAt(Vector2 force, Vector2 worldPoint, ForceKind kind = ForceKind::Force);
    void ApplyTorque(float torque, ForceKind kind = ForceKind::Force);
    // The continuous force and torque added since the last step.
    Vector2 PendingForce() const { return pendingForce_; }
    float PendingTorque() const { return pendingTorque_; }

    bool IsAwake() const;
    // True while the body exists in the physics world.
    bool IsSimulated() const;
    std::size_t ShapeCount() const { return colliders_.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Disabling already took the body out; this covers any path that skipped it.
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    friend class Shape2D;

    b2Body* LiveBody() const;
    void CreateBody();
    // `reattach` hands the colliders to another body (or to their own static ones); a
    // destructor must not, since the hierarchy around it is being torn down.
    void DestroyBody(bool reattach);
    void ApplySettings();
    void ApplyMass();
    void AddShape(Shape2D& collider);
    void RemoveShape(Shape2D& collider);
    // The world calls these around each step.
    void PullFromTransform();
    void PushToTransform();

    BodyKind kind_ = BodyKind::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Vector2 velocity_;
    float angularVelocity_ = 0.0f; // degrees per second, used while not simulated
    Vector2 pendingForce_;
    float pendingTorque_ = 0.0f;

    b2Body* body_ = nullptr;
    uint32_t generation_ = 0;
    std::vector<Shape2D*> colliders_;
    int registryIndex_ = -1;
    // The pose last exchanged with the transform, to tell a move by someone else apart.
    Vector2 syncedPosition_;
    float syncedAngle_ = 0.0f;
};

} // namespace Engine
