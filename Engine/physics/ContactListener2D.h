#pragma once

#include "Engine/core/Vector2.h"

namespace Engine {

class Shape2D;

// One collision as a receiver sees it: its own collider and the one it touched.
struct Contact2D {
    Shape2D* collider = nullptr;
    Shape2D* otherCollider = nullptr;
    // The other body's velocity minus this one's, taken as the contact began (before the
    // solver separated them). A collider without a moving body counts as still.
    Vector2 relativeVelocity;
    // A world point of the contact and the normal pointing from this collider to the other.
    Vector2 point;
    Vector2 normal;
};

// Implemented by components that want to hear of contacts of the colliders on their object
// (and, for a collider on a child, on the object of the body it belongs to). Calls come after
// the physics step, outside the simulation, so a receiver may create, move or destroy
// anything. Only components that are awake, enabled and on an active object are called.
class ContactListener2D {
public:
    virtual ~ContactListener2D() = default;
    virtual void TriggerEntered(Shape2D& own, Shape2D& other) {
        (void)own;
        (void)other;
    }
    virtual void CollisionEntered(const Contact2D& contact) { (void)contact; }
};

} // namespace Engine
