/*
 * Pushes a 2D body away from a point with a force that fades linearly to zero at the radius. The
 * short form passes the body's position at z 0 to the long form, which does the work.
 */
#include "ExternalShared/collections/geometry/Rigidbody2DExtension.h"

#include "Engine/core/Math.h"

void Rigidbody2DExtension::AddExplosionForce(Engine::Body2D& body, float explosionForce,
                                             Engine::Vector3 explosionPosition, float explosionRadius) {
    const Engine::Vector2 at = body.Position();
    AddExplosionForce(body, Engine::Vector3(at.x, at.y, 0.0f), explosionForce, explosionPosition,
                      explosionRadius);
}

void Rigidbody2DExtension::AddExplosionForce(Engine::Body2D& body, Engine::Vector3 targetPosition,
                                             float explosionForce, Engine::Vector3 explosionPosition,
                                             float explosionRadius) {
    // Written as a negation so that a NaN radius also returns here, before the division.
    if (!(explosionRadius > 0.0f)) return;
    const Engine::Vector3 d = targetPosition - explosionPosition;
    // The z difference counts in this length although the applied force drops z, so an explosion
    // off the target's plane pushes less. With r = 1 and a radius of 4 the falloff is 0.75.
    const float r = d.Magnitude();
    // Clamped: past the radius the push is zero, never a pull that grows with distance.
    const float falloff = Engine::Math::ClampUnit(1.0f - r / explosionRadius);
    const Engine::Vector3 f = d.Normalized() * explosionForce * falloff;
    body.ApplyForce(Engine::Vector2(f.x, f.y), Engine::ForceKind::Force);
}
