/*
 * Converts between a launch speed and the peak height it reaches. Both directions solve v^2 = 2gh,
 * so the two formulas must change together.
 */
#include "ExternalShared/collections/geometry/Physics2DExtension.h"

#include "Engine/core/Math.h"
#include "Engine/physics/PhysicsWorld2D.h"

#include <cmath>

float Physics2DExtension::GetForceForHeight(const Engine::Body2D& rigidbody2D, float targetHeight) {
    const float g2 = Engine::PhysicsWorld2D::Gravity().y;
    // The -2 makes a downward gravity positive: gravity y -10, scale 1, height 5 give sqrt(100) =
    // 10.
    return std::sqrt(g2 * -2.0f * rigidbody2D.GravityScale() * targetHeight);
}

float Physics2DExtension::GetRigidbody2DForceForHeight(const Engine::Body2D& rigidbody2D,
                                                       float targetHeight) {
    return GetForceForHeight(rigidbody2D, targetHeight);
}

float Physics2DExtension::GetHeightByForce(const Engine::Body2D& rigidbody2D, float force) {
    const float g2 = Engine::PhysicsWorld2D::Gravity().y;
    return force * force / (g2 * -2.0f * rigidbody2D.GravityScale());
}
