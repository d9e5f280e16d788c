#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/physics/Body2D.h"

// A radial push on a 2D body.
class Rigidbody2DExtension {
public:
    // The next form with the body's current position as the target.
    static void AddExplosionForce(Engine::Body2D& body, float explosionForce,
                                  Engine::Vector3 explosionPosition, float explosionRadius);
    // Adds normalize(d) * explosionForce * clamp01(1 - |d| / explosionRadius) as a continuous
    // force, d = targetPosition - explosionPosition (z dropped). The falloff stops at zero, so
    // nothing beyond the radius is pulled in; a radius of 0 or less adds nothing, and neither
    // does a target at the explosion point.
    static void AddExplosionForce(Engine::Body2D& body, Engine::Vector3 targetPosition, float explosionForce,
                                  Engine::Vector3 explosionPosition, float explosionRadius);
};
