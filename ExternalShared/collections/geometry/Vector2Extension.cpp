/*
 * Holds the 2D vector helpers that need the engine's clock, random generator or damping, or more
 * than a one-line body. The shorter damping forms fill in a speed limit or frame time and pass on
 * to the longest one, and the in-place forms assign the result of the returning ones. No state is
 * kept here between calls; the caller owns the damping velocity.
 */
#include "ExternalShared/collections/geometry/Vector2Extension.h"

#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"

#include <cmath>

namespace Vexo::Extensions {

using Engine::Vector2;
using Engine::Vector3;

const Vector2 Vector2Extension::down{0.0f, -1.0f};
const Vector2 Vector2Extension::left{-1.0f, 0.0f};

// Keeps the order and length of the input with z set to 0; an empty span gives an empty vector.
std::vector<Vector3> Vector2Extension::ToVector3Array(std::span<const Vector2> values) {
    std::vector<Vector3> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = Vector3(values[i].x, values[i].y, 0.0f);
    return out;
}

// Separate statements keep the x draw before the y draw. Swapping them would give other points for
// the same generator state.
Vector2 Vector2Extension::Random(float minX, float maxX, float minY, float maxY) {
    const float x = Engine::Random::Range(minX, maxX);
    const float y = Engine::Random::Range(minY, maxY);
    return {x, y};
}

// Here the vector is a range, not a point: x is the first bound and y the second.
float Vector2Extension::Random(Vector2 v) { return Engine::Random::Range(v.x, v.y); }

// The factor is pi / 180, for radians. (1, 0) turned by 90 gives (0, 1) up to rounding, since the
// cosine does not come out as exactly 0.
Vector2 Vector2Extension::Rotate(Vector2 v, float degrees) {
    const float r = degrees * 0.017453292f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void Vector2Extension::LerpLocal(Vector2& from, Vector2 to, float t) { from = Vector2::Lerp(from, to, t); }

// The old value of cache is not read, so with fixed ends the result depends on t alone.
void Vector2Extension::LerpInto(Vector2& cache, Vector2 from, Vector2 to, float t) {
    cache = Vector2::Lerp(from, to, t);
}

// t runs past the ends: from x 2 to x 4 with t = 1.5 gives 5. The z of `from` is ignored.
Vector2 Vector2Extension::Lerp(Vector3 from, Vector2 to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

// Uses the current frame's time step, so call it once per frame for each value; a second call
// would advance the motion twice.
Vector2 Vector2Extension::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Engine::Math::Infinity,
                      Engine::Time::DeltaTime());
}
Vector2 Vector2Extension::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                                     float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Engine::Time::DeltaTime());
}
// The other damping forms end here. velocity is both read and updated, so each damped value needs
// its own, kept between calls.
Vector2 Vector2Extension::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                                     float maxSpeed, float deltaTime) {
    return Engine::Math::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
// current goes in by value and is overwritten with the result, while velocity is updated through
// its reference.
void Vector2Extension::SmoothDampLocal(Vector2& current, Vector2 target, Vector2& velocity,
                                       float smoothTime) {
    current = SmoothDamp(current, target, velocity, smoothTime);
}
void Vector2Extension::SmoothDampLocal(Vector2& current, Vector2 target, Vector2& velocity, float smoothTime,
                                       float maxSpeed) {
    current = SmoothDamp(current, target, velocity, smoothTime, maxSpeed);
}
void Vector2Extension::SmoothDampLocal(Vector2& current, Vector2 target, Vector2& velocity, float smoothTime,
                                       float maxSpeed, float deltaTime) {
    current = SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace Vexo::Extensions
