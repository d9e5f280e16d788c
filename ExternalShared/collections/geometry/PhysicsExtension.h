#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

#include <array>
#include <memory>
#include <span>
#include <string>

// Overlap tests and closed-form ballistics. Angles are radians unless a name says degrees; a
// velocity is a speed or a 3D vector of which only the length counts (the direction comes
// from the angle). Gravity comes in two conventions:
//  - magnitude (g > 0 pulls down): AngleToHitCoordinate, DistanceTraveled, TimeOfFlight,
//    AngleOfReach, DistanceTraveledFromGround, HeightAtX, VelocityAtX, DirectionAtX(NonAlloc);
//    without a gravity argument g = -(y of the 3D world's gravity);
//  - signed (the vertical acceleration, negative pulls down): YAtTimeDelta and the
//    PositionAtTimeDelta family; without a gravity argument g = y of the 3D world's gravity.
// Invalid arithmetic (negative roots, zero divisors) gives NaN or infinity, never an error.
class PhysicsExtension {
public:
    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;

    struct AngleResult {
        bool HasResult = false;
        float AngleLower = 0.0f;  // degrees
        float AngleHigher = 0.0f; // degrees
        float AngleLowerRadian = 0.0f;
        float AngleHigherRadian = 0.0f;

        std::string ToString() const;
    };

    // Corner buffer of RectCircleIntersection: made on its first call, reused after.
    static std::unique_ptr<std::array<Vector3, 4>> RectCircleIntersectionBuffer;

    // The two points lie within radius of each other, the boundary included.
    static bool Hit(Vector3 start, Vector3 end, float radius);
    // Projects the box onto the line between the centres: never misses a real overlap, and
    // near the corners may report one where there is none.
    static bool RectCircleIntersection(Vector3 boxCenter, Vector3 bPoint1, Vector3 bPoint2, Vector3 bPoint3,
                                       Vector3 bPoint4, Vector3 circleCenter, float radius);
    // The box point nearest the centre lies strictly inside the radius; touching is no overlap.
    static bool AABBCircleIntersection(Vector3 aabbMin, Vector3 aabbMax, Vector3 sphereCenter,
                                       float sphereRadius);

    // The two launch angles whose paths pass through (x, y) relative to the launch point.
    static AngleResult AngleToHitCoordinate(Vector3 velocity, float x, float y);
    static AngleResult AngleToHitCoordinate(float velocity, float x, float y);
    static AngleResult AngleToHitCoordinate(float velocity, float x, float y, float g);

    // Range when landing at height 0 from initialHeight.
    static float DistanceTraveled(Vector3 velocity, float initialHeight, float angle);
    static float DistanceTraveled(float velocity, float initialHeight, float angle);
    static float DistanceTraveled(float velocity, float initialHeight, float angle, float gravity);

    static float TimeOfFlight(Vector3 velocity, float initialHeight, float angle);
    static float TimeOfFlight(Vector3 velocity, float initialHeight, float angle, float gravity);
    static float TimeOfFlight(float velocity, float initialHeight, float angle);
    static float TimeOfFlight(float velocity, float initialHeight, float angle, float gravity);

    // asin(-(gy * distance) / v^2) / 2 with gy the 3D world's gravity y; NaN out of reach.
    static float AngleOfReach(Vector3 velocity, float distance);
    static float AngleOfReach(float velocity, float distance);

    static float DistanceTraveledFromGround(Vector3 velocity, float angleRadian);
    static float DistanceTraveledFromGround(Vector3 velocity, float angleRadian, float gravity);

    static float XAtTimeDelta(Vector3 velocity, float angle, float deltaT);
    static float XAtTimeDelta(Vector3 velocity, float angle, float deltaT, float initialWidth);
    static float XAtTimeDelta(float velocity, float angle, float deltaT);
    static float XAtTimeDelta(float velocity, float angle, float deltaT, float initialWidth);

    static float YAtTimeDelta(Vector3 velocity, float initialHeight, float angle, float deltaT);
    static float YAtTimeDelta(Vector3 velocity, float initialHeight, float angle, float deltaT,
                              float gravity);
    static float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT);
    static float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT, float gravity);

    static Vector2 PositionAtTimeDelta(Vector3 velocity, Vector2 initialPosition, float angle, float deltaT);
    static Vector2 PositionAtTimeDelta(Vector3 velocity, Vector2 initialPosition, float angle, float deltaT,
                                       float gravity);
    static Vector2 PositionAtTimeDelta(float velocity, Vector2 initialPosition, float angle, float deltaT);
    static Vector2 PositionAtTimeDelta(float velocity, Vector2 initialPosition, float angle, float deltaT,
                                       float gravity);
    static void PositionAtTimeDeltaNonAlloc(float velocity, Vector2 initialPosition, float angle,
                                            float deltaT, float gravity, Vector2& result);
    static Vector3 PositionAtTimeDelta3D(float velocity, Vector2 initialPosition, float angle, float deltaT,
                                         float gravity);
    static void PositionAtTimeDelta3DNonAlloc(float velocity, Vector2 initialPosition, float angle,
                                              float deltaT, float gravity, Vector3& result);
    // outPositions[i] = the point (z = 0) at time inDeltas[i], for i < length. Throws
    // Vexo::IndexOutOfRangeError at the first index past either span (earlier ones written).
    static void PositionAtTimeDeltaNonAlloc(std::span<const float> inDeltas, float velocity,
                                            Vector2 initialPosition, float angle, float gravity,
                                            std::span<Vector3> outPositions, int length);

    // h + x tan(angle) - g x^2 / (2 v^2 cos^2(angle)).
    static float HeightAtX(Vector3 velocity, float initialHeight, float atX, float angle);
    static float HeightAtX(Vector3 velocity, float initialHeight, float atX, float angle, float gravity);
    static float HeightAtX(float velocity, float initialHeight, float atX, float angle, float gravity);
    // outHeights[i] = the height at horizontal distance inHeights[i], for i < length.
    static void HeightAtX(std::span<const float> inHeights, float velocity, float initialHeight, float angle,
                          float gravity, std::span<float> outHeights, int length);

    // The speed at horizontal distance atX.
    static float VelocityAtX(Vector3 velocity, float atX, float angle);
    static float VelocityAtX(Vector3 velocity, float atX, float angle, float gravity);

    // The velocity vector at horizontal distance atX.
    static Vector2 DirectionAtX(Vector3 velocity, float atX, float angle);
    static Vector2 DirectionAtX(Vector3 velocity, float atX, float angle, float gravity);
    static Vector2 DirectionAtX(float velocity, float atX, float angle, float gravity);
    static void DirectionAtXNonAlloc(float velocity, float atX, float angle, float gravity, Vector2& result);
    // outPositions[i] = the velocity at the x of inPositions[i], for i < length.
    static void DirectionAtXNonAlloc(std::span<const Vector3> inPositions, float velocity, float angle,
                                     float gravity, std::span<Vector2> outPositions, int length);
};
