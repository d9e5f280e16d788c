#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Ref.h"

namespace Engine {

class Shape2D;

// What a 2D ray probe found. It holds a hit when its collider is present; a default value
// holds none.
struct RayHit2D {
    // For a ray the centroid is the hit point itself.
    Vector2 centroid;
    Vector2 point;
    // Unit surface normal at the point, facing the ray's origin.
    Vector2 normal;
    // From the ray's origin to the point, in world units.
    float distance = 0.0f;
    // distance / the probe's length.
    float fraction = 0.0f;
    Ref<Shape2D> collider;

    explicit operator bool() const { return collider.Get() != nullptr; }
};

} // namespace Engine
