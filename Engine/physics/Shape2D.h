#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"

#include <cstdint>
#include <span>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine {

class Body2D;
class Shape2D;
class Transform;

// Turns a collider's shapes, given in its own space (before its transform), into fixtures of
// the body it belongs to. Degenerate shapes (no area, points too close) are skipped.
class ShapeSink {
public:
    void Polygon(std::span<const Vector2> points);
    void Circle(Vector2 center, float radius);
    void Edge(Vector2 a, Vector2 b);

private:
    friend class Shape2D;
    ShapeSink(Shape2D& collider, b2Body& body);
    Vector2 ToBody(Vector2 local) const;
    void Add(const void* shape);

    Shape2D& collider_;
    b2Body& body_;
    const Transform& transform_;
    Vector2 bodyPosition_;
    float bodyCos_ = 1.0f;
    float bodySin_ = 0.0f;
};

// A shape on its object's layer. It belongs to the nearest body on its object or above it,
// and stands still on its own when there is none. A trigger reports overlaps and never pushes.
// It is in the physics world while it is enabled on an active object.
class Shape2D : public Behaviour {
public:
    ~Shape2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Moves the shape within the object's space.
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body it moves with, or nullptr for a collider that stands on its own.
    Body2D* AttachedBody() const;
    // True while it has shapes in the physics world.
    bool IsSimulated() const;
    // Builds the shapes again from the current transform (after a change of scale, or of the
    // place relative to its body).
    void Refresh();

protected:
    Shape2D() = default;
    // Copies the settings; the copy builds its own shapes.
    Shape2D(const Shape2D&) = default;

    // Appends this collider's shapes in its own space; the sink adds the offset.
    virtual void BuildShapes(ShapeSink& sink) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    friend class Body2D;
    friend class ShapeSink;

    bool Live() const;
    void Attach();
    void Detach();
    // Drops the fixture pointers of a body that is being destroyed.
    void ForgetBody();
    void ApplyMaterial();
    // Own static body only: follows the transform.
    void PullFromTransform();

    bool isTrigger_ = false;
    Vector2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    FreshOnCopy<std::vector<b2Fixture*>> fixtures_;
    FreshOnCopy<b2Body*> ownBody_;
    FreshOnCopy<Body2D*> attachedBody_;
    FreshOnCopy<uint32_t> generation_;
    FreshOnCopy<int, -1> registryIndex_;
    FreshOnCopy<int> syncedLayer_;
    FreshOnCopy<Vector2> syncedPosition_;
    FreshOnCopy<float> syncedAngle_;
};

} // namespace Engine
