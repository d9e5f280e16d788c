#pragma once

#include "Engine/physics/Body2D.h"

// Launch speeds and heights of a 2D body under the 2D world's gravity y (g2) and the body's
// gravity scale (s).
class Physics2DExtension {
public:
    // sqrt(g2 * -2 * s * targetHeight): the upward speed that reaches targetHeight; NaN when
    // the product is negative.
    static float GetForceForHeight(const Engine::Body2D& rigidbody2D, float targetHeight);
    static float GetRigidbody2DForceForHeight(const Engine::Body2D& rigidbody2D, float targetHeight);
    // force * force / (g2 * -2 * s): the height a launch speed reaches.
    static float GetHeightByForce(const Engine::Body2D& rigidbody2D, float force);
};
