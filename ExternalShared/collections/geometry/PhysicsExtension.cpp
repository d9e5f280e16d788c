/*
 * Answers overlap questions between points, boxes and circles, and evaluates projectile motion
 * without drag from closed formulas instead of stepping a simulation. The overloads taking a
 * vector reduce it to its length, those without a gravity fetch it from the 3D world at call time,
 * and both hand over to one scalar formula per quantity. The span versions repeat that formula
 * inline so that the trigonometry runs once per batch, which means a change to a formula has to be
 * made in both places. The only state kept between calls is the corner buffer of the box test.
 */
#include "ExternalShared/collections/geometry/PhysicsExtension.h"

#include "Engine/core/CompositeFormat.h"
#include "Engine/physics/PhysicsWorld3D.h"
#include "ExternalShared/collections/Errors.h"

#include <cmath>
#include <limits>

using Engine::Vector2;
using Engine::Vector3;

namespace {
// The magnitude convention's default: positive when gravity pulls down.
float MagnitudeGravity() { return -Engine::PhysicsWorld3D::Gravity().y; }
// Used where gravity is added as an acceleration. AngleOfReach also reads it, but negates it in
// its own formula and so ends up with the magnitude convention.
float SignedGravity() { return Engine::PhysicsWorld3D::Gravity().y; }

// The span loops call this before touching element i, so a length that is too large fails at the
// first bad index, not up front. Index i must fit both the input and the output span.
void CheckIndex(int i, std::size_t inSize, std::size_t outSize) {
    if (i < 0 || static_cast<std::size_t>(i) >= inSize || static_cast<std::size_t>(i) >= outSize)
        throw Vexo::IndexOutOfRangeError();
}
} // namespace

// One buffer serves all calls and is overwritten by each, so calls to the box test must not run at
// the same time on several threads.
std::unique_ptr<std::array<Vector3, 4>> PhysicsExtension::RectCircleIntersectionBuffer;

std::string PhysicsExtension::AngleResult::ToString() const {
    return Engine::FormatText(
        "Has Result: {0}, which lower component is: {1} / {2} , higher component is: {3} / {4}", HasResult,
        AngleLower, AngleLowerRadian, AngleHigher, AngleHigherRadian);
}

bool PhysicsExtension::Hit(Vector3 start, Vector3 end, float radius) {
    const Vector3 d = start - end;
    // Squared lengths are compared, which avoids a square root. Points (0, 0, 0) and (3, 4, 0)
    // with radius 5 give 25 <= 25, a hit.
    return (d.x * d.x + d.y * d.y) + d.z * d.z <= radius * radius;
}

bool PhysicsExtension::RectCircleIntersection(Vector3 boxCenter, Vector3 bPoint1, Vector3 bPoint2,
                                              Vector3 bPoint3, Vector3 bPoint4, Vector3 circleCenter,
                                              float radius) {
    if (!RectCircleIntersectionBuffer)
        RectCircleIntersectionBuffer = std::make_unique<std::array<Vector3, 4>>();
    std::array<Vector3, 4>& corners = *RectCircleIntersectionBuffer;
    corners = {bPoint1, bPoint2, bPoint3, bPoint4};
    const Vector3 d = circleCenter - boxCenter;
    // The unit vector from box centre to circle centre is the single axis tested. The box's own
    // side axes are not tried, which is why a circle near a corner can be reported as overlapping.
    const Vector3 n = d.Normalized();
    // Starting at minus infinity lets the first corner replace it whatever its sign. Afterwards
    // extent is how far the box reaches from its centre towards the circle.
    float extent = -std::numeric_limits<float>::infinity();
    for (const Vector3& corner : corners) {
        const float e = Vector3::Dot(n, corner - boxCenter);
        if (e > extent) extent = e;
    }
    const float length = d.Magnitude();
    // A positive value is the gap left between box and circle along the axis. With the circle
    // centre 3 away, extent 1 and radius 2 the gap is 0, so touching counts as overlap here,
    // unlike in the AABB test. Centres that coincide are reported as overlapping even if the gap
    // test says otherwise.
    if (length - extent - radius > 0.0f) return length <= 0.0f;
    return true;
}

bool PhysicsExtension::AABBCircleIntersection(Vector3 aabbMin, Vector3 aabbMax, Vector3 sphereCenter,
                                              float sphereRadius) {
    // Clamping the centre to the box gives the nearest box point, provided aabbMin does not exceed
    // aabbMax on any axis. A centre inside the box clamps to itself, so the distance is 0 and any
    // nonzero radius overlaps.
    const Vector3 nearest = Vector3::Min(Vector3::Max(sphereCenter, aabbMin), aabbMax);
    // For a box from 0 to 1 on each axis and a centre at (3, 0.5, 0.5), the nearest point is (1,
    // 0.5, 0.5) and the squared distance 4. Radius 2 then gives 4 < 4, no overlap.
    return (nearest - sphereCenter).SqrMagnitude() < sphereRadius * sphereRadius;
}

PhysicsExtension::AngleResult PhysicsExtension::AngleToHitCoordinate(Vector3 velocity, float x, float y) {
    return AngleToHitCoordinate(velocity.Magnitude(), x, y, MagnitudeGravity());
}
PhysicsExtension::AngleResult PhysicsExtension::AngleToHitCoordinate(float velocity, float x, float y) {
    return AngleToHitCoordinate(velocity, x, y, MagnitudeGravity());
}
PhysicsExtension::AngleResult PhysicsExtension::AngleToHitCoordinate(float velocity, float x, float y,
                                                                     float g) {
    const float w = velocity * velocity;
    // Putting the target into the path equation gives a quadratic in the tangent of the launch
    // angle. This is its discriminant, v^4 - g(g x^2 + 2 y v^2), with w = v^2.
    const float d = w * w - (x * x * g + w * (y + y)) * g;
    AngleResult result;
    // A negative discriminant means no angle reaches the target at this speed. The result goes
    // back with HasResult false and all angles 0, so callers must check the flag before using an
    // angle.
    if (d < 0.0f) return result;
    const float s = std::sqrt(d);
    // The plus root gives the steep lob and the minus root the flat shot. Speed 10, g 10, x 5, y 0
    // give w = 100, d = 7500 and s of about 86.6, hence atan(186.6 / 50) = 75 degrees and
    // atan(13.4 / 50) = 15 degrees.
    result.AngleHigherRadian = std::atan((w + s) / (x * g));
    result.AngleLowerRadian = std::atan((w - s) / (x * g));
    // 57.29578 is 180 / pi; the degree fields are derived from the radian ones.
    result.AngleHigher = result.AngleHigherRadian * 57.29578f;
    result.AngleLower = result.AngleLowerRadian * 57.29578f;
    result.HasResult = true;
    return result;
}

float PhysicsExtension::DistanceTraveled(Vector3 velocity, float initialHeight, float angle) {
    return DistanceTraveled(velocity.Magnitude(), initialHeight, angle, MagnitudeGravity());
}
float PhysicsExtension::DistanceTraveled(float velocity, float initialHeight, float angle) {
    return DistanceTraveled(velocity, initialHeight, angle, MagnitudeGravity());
}
float PhysicsExtension::DistanceTraveled(float velocity, float initialHeight, float angle, float gravity) {
    const float s = std::sin(angle);
    // This is horizontal speed times the flight time that TimeOfFlight computes, with the division
    // by gravity moved to the front. Speed 10, height 5, angle 0 and gravity 10 give (10 / 10) *
    // sqrt(100) = 10.
    return ((std::cos(angle) * velocity) / gravity) *
           (s * velocity + std::sqrt((gravity + gravity) * initialHeight + (velocity * velocity) * s * s));
}

float PhysicsExtension::TimeOfFlight(Vector3 velocity, float initialHeight, float angle) {
    return TimeOfFlight(velocity.Magnitude(), initialHeight, angle, MagnitudeGravity());
}
float PhysicsExtension::TimeOfFlight(Vector3 velocity, float initialHeight, float angle, float gravity) {
    return TimeOfFlight(velocity.Magnitude(), initialHeight, angle, gravity);
}
float PhysicsExtension::TimeOfFlight(float velocity, float initialHeight, float angle) {
    return TimeOfFlight(velocity, initialHeight, angle, MagnitudeGravity());
}
float PhysicsExtension::TimeOfFlight(float velocity, float initialHeight, float angle, float gravity) {
    const float s = std::sin(angle);
    // The height equation has two roots in time, and adding the square root picks the later one,
    // the landing. Speed 10, height 5, angle 0 and gravity 10 give sqrt(100) / 10 = 1.
    return (s * velocity + std::sqrt((gravity + gravity) * initialHeight + s * (velocity * velocity * s))) /
           gravity;
}

float PhysicsExtension::AngleOfReach(Vector3 velocity, float distance) {
    return AngleOfReach(velocity.Magnitude(), distance);
}
float PhysicsExtension::AngleOfReach(float velocity, float distance) {
    // Inverts the level-ground range v^2 sin(2a) / g. Because asin stays within a quarter turn,
    // the halved result is the flatter of the two possible angles, at most pi/4. Gravity y -10,
    // speed 10 and distance 5 give asin(0.5) / 2 = pi/12, the 15 degrees that AngleToHitCoordinate
    // finds for the same shot.
    return std::asin(-(SignedGravity() * distance) / (velocity * velocity)) * 0.5f;
}

float PhysicsExtension::DistanceTraveledFromGround(Vector3 velocity, float angleRadian) {
    return DistanceTraveledFromGround(velocity, angleRadian, MagnitudeGravity());
}
float PhysicsExtension::DistanceTraveledFromGround(Vector3 velocity, float angleRadian, float gravity) {
    const float v = velocity.Magnitude();
    // Holds for launch and landing at the same height. The sine of the doubled angle peaks at
    // pi/4, and angles equally far either side of it give the same range: at speed 10 and gravity
    // 10, both 15 and 75 degrees give 5.
    return (v * v / gravity) * std::sin(angleRadian + angleRadian);
}

float PhysicsExtension::XAtTimeDelta(Vector3 velocity, float angle, float deltaT) {
    return XAtTimeDelta(velocity.Magnitude(), angle, deltaT, 0.0f);
}
float PhysicsExtension::XAtTimeDelta(Vector3 velocity, float angle, float deltaT, float initialWidth) {
    return XAtTimeDelta(velocity.Magnitude(), angle, deltaT, initialWidth);
}
float PhysicsExtension::XAtTimeDelta(float velocity, float angle, float deltaT) {
    return XAtTimeDelta(velocity, angle, deltaT, 0.0f);
}
float PhysicsExtension::XAtTimeDelta(float velocity, float angle, float deltaT, float initialWidth) {
    // Gravity plays no part because the horizontal speed stays constant throughout the flight.
    return velocity * deltaT * std::cos(angle) + initialWidth;
}

float PhysicsExtension::YAtTimeDelta(Vector3 velocity, float initialHeight, float angle, float deltaT) {
    return YAtTimeDelta(velocity.Magnitude(), initialHeight, angle, deltaT, SignedGravity());
}
float PhysicsExtension::YAtTimeDelta(Vector3 velocity, float initialHeight, float angle, float deltaT,
                                     float gravity) {
    return YAtTimeDelta(velocity.Magnitude(), initialHeight, angle, deltaT, gravity);
}
float PhysicsExtension::YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT) {
    return YAtTimeDelta(velocity, initialHeight, angle, deltaT, SignedGravity());
}
float PhysicsExtension::YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT,
                                     float gravity) {
    // Gravity is added, so a caller passing its own value must make it negative for a downward
    // pull. Straight up at speed 10 from height 0 with gravity -10, time 1 gives -5 + 10 = 5.
    return deltaT * deltaT * (gravity * 0.5f) + velocity * deltaT * std::sin(angle) + initialHeight;
}

Vector2 PhysicsExtension::PositionAtTimeDelta(Vector3 velocity, Vector2 initialPosition, float angle,
                                              float deltaT) {
    return PositionAtTimeDelta(velocity.Magnitude(), initialPosition, angle, deltaT, SignedGravity());
}
Vector2 PhysicsExtension::PositionAtTimeDelta(Vector3 velocity, Vector2 initialPosition, float angle,
                                              float deltaT, float gravity) {
    return PositionAtTimeDelta(velocity.Magnitude(), initialPosition, angle, deltaT, gravity);
}
Vector2 PhysicsExtension::PositionAtTimeDelta(float velocity, Vector2 initialPosition, float angle,
                                              float deltaT) {
    return PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, SignedGravity());
}
Vector2 PhysicsExtension::PositionAtTimeDelta(float velocity, Vector2 initialPosition, float angle,
                                              float deltaT, float gravity) {
    // The start point is split: its x becomes the horizontal offset and its y the initial height.
    return {XAtTimeDelta(velocity, angle, deltaT, initialPosition.x),
            YAtTimeDelta(velocity, initialPosition.y, angle, deltaT, gravity)};
}
void PhysicsExtension::PositionAtTimeDeltaNonAlloc(float velocity, Vector2 initialPosition, float angle,
                                                   float deltaT, float gravity, Vector2& result) {
    result = PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, gravity);
}
Vector3 PhysicsExtension::PositionAtTimeDelta3D(float velocity, Vector2 initialPosition, float angle,
                                                float deltaT, float gravity) {
    const Vector2 p = PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, gravity);
    return {p.x, p.y, 0.0f};
}
void PhysicsExtension::PositionAtTimeDelta3DNonAlloc(float velocity, Vector2 initialPosition, float angle,
                                                     float deltaT, float gravity, Vector3& result) {
    result = PositionAtTimeDelta3D(velocity, initialPosition, angle, deltaT, gravity);
}
void PhysicsExtension::PositionAtTimeDeltaNonAlloc(std::span<const float> inDeltas, float velocity,
                                                   Vector2 initialPosition, float angle, float gravity,
                                                   std::span<Vector3> outPositions, int length) {
    // The angle is the same for the whole batch, so its sine and cosine are taken once outside the
    // loop.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int i = 0; i < length; ++i) {
        // A zero or negative length never gets here and leaves the output untouched.
        CheckIndex(i, inDeltas.size(), outPositions.size());
        const float t = inDeltas[i];
        // Same path as XAtTimeDelta and YAtTimeDelta, with signed gravity, so a negative value
        // pulls the points down.
        outPositions[i] = Vector3(initialPosition.x + c * velocity * t,
                                  initialPosition.y + (s * velocity * t + t * (gravity * 0.5f * t)), 0.0f);
    }
}

float PhysicsExtension::HeightAtX(Vector3 velocity, float initialHeight, float atX, float angle) {
    return HeightAtX(velocity.Magnitude(), initialHeight, atX, angle, MagnitudeGravity());
}
float PhysicsExtension::HeightAtX(Vector3 velocity, float initialHeight, float atX, float angle,
                                  float gravity) {
    return HeightAtX(velocity.Magnitude(), initialHeight, atX, angle, gravity);
}
float PhysicsExtension::HeightAtX(float velocity, float initialHeight, float atX, float angle,
                                  float gravity) {
    const float c = std::cos(angle);
    // The -2 in the divisor turns the last term into a subtraction for positive gravity. Speed 10,
    // angle 0, height 5, gravity 10 at x = 10 give 5 + 1000 / -200 = 0, matching the range of 10
    // that DistanceTraveled gives for this launch.
    return std::tan(angle) * atX + initialHeight +
           atX * gravity * atX / (c * velocity * (c * velocity * -2.0f));
}
void PhysicsExtension::HeightAtX(std::span<const float> inHeights, float velocity, float initialHeight,
                                 float angle, float gravity, std::span<float> outHeights, int length) {
    const float tangent = std::tan(angle);
    const float c = std::cos(angle);
    for (int i = 0; i < length; ++i) {
        CheckIndex(i, inHeights.size(), outHeights.size());
        // The inHeights values are horizontal distances; the heights are what gets written.
        const float x = inHeights[i];
        // The single-value formula with the minus written out; the sign of gravity means the same
        // in both.
        outHeights[i] =
            tangent * x + initialHeight - gravity / (c * velocity * (c * velocity * 2.0f)) * (x * x);
    }
}

float PhysicsExtension::VelocityAtX(Vector3 velocity, float atX, float angle) {
    return VelocityAtX(velocity, atX, angle, MagnitudeGravity());
}
float PhysicsExtension::VelocityAtX(Vector3 velocity, float atX, float angle, float gravity) {
    const float v = velocity.Magnitude();
    // The vertical speed lost to gravity by the time atX is reached: gravity times the travel time
    // atX / (v cos).
    const float a = atX * gravity / (v * std::cos(angle));
    // The squared horizontal and vertical speeds, multiplied out so that v * v covers both
    // starting components. Speed 10, angle 0, gravity 10 at x = 10 give sqrt(100 + 0 + 100), about
    // 14.14, the length of the (10, -10) that DirectionAtX returns.
    return std::sqrt(v * v + gravity * -2.0f * atX * std::tan(angle) + a * a);
}

Vector2 PhysicsExtension::DirectionAtX(Vector3 velocity, float atX, float angle) {
    return DirectionAtX(velocity.Magnitude(), atX, angle, MagnitudeGravity());
}
Vector2 PhysicsExtension::DirectionAtX(Vector3 velocity, float atX, float angle, float gravity) {
    return DirectionAtX(velocity.Magnitude(), atX, angle, gravity);
}
Vector2 PhysicsExtension::DirectionAtX(float velocity, float atX, float angle, float gravity) {
    const float c = std::cos(angle);
    // The horizontal part never changes, while the vertical part loses gravity times the time
    // taken to reach atX. The result is not normalised. For a vertical launch the cosine is close
    // to 0 and the division has no useful value.
    return {c * velocity, std::sin(angle) * velocity - atX * gravity / (c * velocity)};
}
void PhysicsExtension::DirectionAtXNonAlloc(float velocity, float atX, float angle, float gravity,
                                            Vector2& result) {
    result = DirectionAtX(velocity, atX, angle, gravity);
}
void PhysicsExtension::DirectionAtXNonAlloc(std::span<const Vector3> inPositions, float velocity, float angle,
                                            float gravity, std::span<Vector2> outPositions, int length) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int i = 0; i < length; ++i) {
        CheckIndex(i, inPositions.size(), outPositions.size());
        // Only the x of each input position is read; its y and z have no effect.
        outPositions[i] = Vector2(c * velocity, s * velocity - gravity / (c * velocity) * inPositions[i].x);
    }
}
