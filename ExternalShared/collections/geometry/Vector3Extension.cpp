/*
 * Gives 3D vectors random draws, interpolation, damping, rounding and conversion to and from 2D.
 * Damping comes in two families, one on scaled frame time and one on unscaled, and both end in the
 * same longest form, which takes the time step as an argument. The in-place forms assign what the
 * returning ones compute. Interpolation differs by form in whether t is clamped, so the forms are
 * not interchangeable when t can leave 0 to 1.
 */
#include "ExternalShared/collections/geometry/Vector3Extension.h"

#include "ExternalShared/collections/geometry/Vector2Extension.h"

#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"

#include <cmath>

namespace Vexo::Extensions {

using Engine::Vector2;
using Engine::Vector3;

namespace {
// Drops z and keeps order and length. Shared by the two conversions to 2D below, so they cannot
// drift apart.
std::vector<Vector2> Flatten(std::span<const Vector3> values) {
    std::vector<Vector2> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = Vector2(values[i].x, values[i].y);
    return out;
}
} // namespace

Vector3 Vector3Extension::Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Each axis is drawn on its own, so the point lies in the box with corners `close` and `far`. The
// draws run x, y, z; another order would give other points for the same generator state.
Vector3 Vector3Extension::Random(Vector3 close, Vector3 far) {
    const float x = Engine::Random::Range(close.x, far.x);
    const float y = Engine::Random::Range(close.y, far.y);
    const float z = Engine::Random::Range(close.z, far.z);
    return {x, y, z};
}

// The box runs from the origin to v, so an axis where v is 0 has both bounds at 0.
Vector3 Vector3Extension::Random(Vector3 v) { return Random(Vector3::Zero(), v); }

// Each component is drawn between 0 and 1; the result is a point in the unit cube, not a
// unit-length direction.
Vector3 Vector3Extension::Random() { return Random(Vector3::Zero(), Vector3::One()); }

// The old backingField is not read. t is clamped, unlike in Lerp below.
void Vector3Extension::LerpInto(Vector3& backingField, const Vector3& from, const Vector3& to, float t) {
    backingField = Vector3::Lerp(from, to, t);
}

// Moves on from the value the last call left, so a fixed t covers the same share of the remaining
// distance on each call.
void Vector3Extension::LerpLocal(Vector3& from, const Vector3& to, float t) {
    from = Vector3::Lerp(from, to, t);
}

// The target has no z, so from.z is left as it is. The clamp is done by hand here: from x 2 to x 6
// with t = 0.25 gives 3, and t = 3 stops at 6.
void Vector3Extension::LerpLocal(Vector3& from, const Vector2& to, float t) {
    const float c = Engine::Math::ClampUnit(t);
    from.x = from.x + (to.x - from.x) * c;
    from.y = from.y + (to.y - from.y) * c;
}

// Unclamped on purpose of the call it uses: from 0 to 10 with t = 1.2 gives 12. Callers that must
// stay between the ends have to clamp t first.
Vector3 Vector3Extension::Lerp(Vector3 from, Vector3 to, float t) {
    return Vector3::LerpUnbounded(from, to, t);
}

// The curve starts and ends with zero slope. t = 0.25 gives s = 0.1875 - 0.03125 = 0.15625, less
// than a straight blend, and t = 0.5 gives exactly 0.5. The clamp matters because the cubic turns
// back outside 0 to 1.
Vector3 Vector3Extension::SmoothStep(Vector3 from, Vector3 to, float t) {
    const float c = Engine::Math::ClampUnit(t);
    const float s = 3.0f * c * c - 2.0f * c * c * c;
    return from + (to - from) * s;
}

// No speed limit, and the step is the scaled frame time, so the motion follows slow motion and
// needs one call per frame.
Vector3 Vector3Extension::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Engine::Math::Infinity,
                      Engine::Time::DeltaTime());
}
Vector3 Vector3Extension::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                     float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Engine::Time::DeltaTime());
}
// Both the scaled and unscaled forms arrive here. velocity carries the motion from call to call,
// so keep one per damped value and do not share it.
Vector3 Vector3Extension::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                     float maxSpeed, float deltaTime) {
    return Engine::Math::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
// Reads current by value before assigning to it; velocity is updated in place as well.
void Vector3Extension::SmoothDampLocal(Vector3& current, Vector3 target, Vector3& velocity,
                                       float smoothTime) {
    current = SmoothDamp(current, target, velocity, smoothTime);
}
void Vector3Extension::SmoothDampLocal(Vector3& current, Vector3 target, Vector3& velocity, float smoothTime,
                                       float maxSpeed) {
    current = SmoothDamp(current, target, velocity, smoothTime, maxSpeed);
}
void Vector3Extension::SmoothDampLocal(Vector3& current, Vector3 target, Vector3& velocity, float smoothTime,
                                       float maxSpeed, float deltaTime) {
    current = SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
// Passes the unscaled frame time to the longest form, so the motion goes on at normal speed while
// the time scale is 0 or reduced.
Vector3 Vector3Extension::SmoothDampUnscaled(Vector3 current, Vector3 target, Vector3& velocity,
                                             float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Engine::Math::Infinity,
                      Engine::Time::UnscaledDeltaTime());
}
Vector3 Vector3Extension::SmoothDampUnscaled(Vector3 current, Vector3 target, Vector3& velocity,
                                             float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Engine::Time::UnscaledDeltaTime());
}
// The unscaled counterpart of SmoothDampLocal, with the same in-place update of current and
// velocity.
void Vector3Extension::SmoothDampUnscaledLocal(Vector3& current, Vector3 target, Vector3& velocity,
                                               float smoothTime) {
    current = SmoothDampUnscaled(current, target, velocity, smoothTime);
}
void Vector3Extension::SmoothDampUnscaledLocal(Vector3& current, Vector3 target, Vector3& velocity,
                                               float smoothTime, float maxSpeed) {
    current = SmoothDampUnscaled(current, target, velocity, smoothTime, maxSpeed);
}

// Saves the square root, so compare it with a squared limit: (0, 0, 0) and (3, 4, 0) give 25, to
// be tested against 5 * 5 for a distance of 5.
float Vector3Extension::SqrDistance(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude(); }

// Snaps each component to a step of 1 / multiplier. With 100, 1.234 becomes 123.4, then 123, then
// 1.23. The multiplier must not be 0, as the division would then have no usable result.
Vector3 Vector3Extension::Compress(Vector3 v, float multiplier) {
    auto round = [multiplier](float c) { return Engine::Math::Round(c * multiplier) / multiplier; };
    return {round(v.x), round(v.y), round(v.z)};
}

// Returns the same as ToVector2Array; both names yield a std::vector with z dropped.
std::vector<Vector2> Vector3Extension::ToVector2List(std::span<const Vector3> values) {
    return Flatten(values);
}

// Sets z to 0, so a list sent to 2D and back loses its original depths.
std::vector<Vector3> Vector3Extension::ToVector3List(std::span<const Vector2> values) {
    return Vector2Extension::ToVector3Array(values);
}

std::vector<Vector2> Vector3Extension::ToVector2Array(std::span<const Vector3> values) {
    return Flatten(values);
}

} // namespace Vexo::Extensions
