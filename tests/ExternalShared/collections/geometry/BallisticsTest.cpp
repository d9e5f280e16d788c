/*
 * Checks closed-form projectile formulas, then 2D launch-speed helpers, against values worked out
 * by hand. Nearly all flights start at speed 10 under gravity 9.81. One scalar overload per
 * quantity is pinned to a number, and the vector, world-gravity and output-parameter overloads are
 * compared with it, so a wrong base value shows up in several tests. Overloads without a gravity
 * argument read the 3D world, which is why the first fixture owns a host. The last test instead
 * steps a real 2D body to confirm the formula.
 */
#include "Engine/physics/PhysicsScene.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/geometry/Physics2DExtension.h"
#include "ExternalShared/collections/geometry/PhysicsExtension.h"

#include <cmath>
#include <vector>

using Engine::PhysicsWorld3D;
using Engine::Vector2;
using Engine::Vector3;
using P = PhysicsExtension;

namespace {

// At 45 degrees sine and cosine are equal and the sine of the double angle is 1, so the range on
// level ground shrinks to v^2 / g.
constexpr float kQuarterPi = 0.78539816f;
constexpr float kHalfPi = 1.5707963f;

// The helpers read the 3D world's gravity, which belongs to a host.
class Ballistics : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the upward gravity that one test sets is not
    // carried along in this member.
    Engine::Host host;
};

TEST_F(Ballistics, AnglesThatHitATarget) {
    const P::AngleResult hit = P::AngleToHitCoordinate(10.0f, 5.0f, 0.0f, 9.81f);
    EXPECT_TRUE(hit.HasResult);
    // On level ground the lower angle is asin(g d / v^2) / 2: 9.81 * 5 / 100 = 0.4905, whose arc
    // sine is 29.37 degrees, half of it 14.69. The higher angle is its complement, 90 - 14.69 =
    // 75.31.
    EXPECT_NEAR(hit.AngleLower, 14.69f, 0.01f);
    EXPECT_NEAR(hit.AngleHigher, 75.31f, 0.01f);
    EXPECT_NEAR(hit.AngleLowerRadian * 57.29578f, hit.AngleLower, 1e-4f);
    // The default gravity of the 3D world and the length of a velocity vector give the same.
    const P::AngleResult fromWorld = P::AngleToHitCoordinate(Vector3(6.0f, 8.0f, 0.0f), 5.0f, 0.0f);
    // (6, 8, 0) has length exactly 10, so the results can be compared without a tolerance as long
    // as both overloads end in the same arithmetic.
    EXPECT_EQ(fromWorld.AngleLower, hit.AngleLower);
    EXPECT_EQ(P::AngleToHitCoordinate(10.0f, 5.0f, 0.0f).AngleHigher, hit.AngleHigher);

    // Here g d / v^2 is 9.81 * 50 / 1 = 490.5, far above 1, so no angle reaches the target. The
    // result then holds zeros and HasResult tells them apart from a real angle of 0.
    const P::AngleResult out = P::AngleToHitCoordinate(1.0f, 50.0f, 0.0f, 9.81f);
    EXPECT_FALSE(out.HasResult);
    EXPECT_EQ(out.AngleLower, 0.0f);
    EXPECT_EQ(out.AngleHigher, 0.0f);
    EXPECT_EQ(out.AngleLowerRadian, 0.0f);
    EXPECT_EQ(out.AngleHigherRadian, 0.0f);
    EXPECT_EQ(out.ToString(),
              "Has Result: False, which lower component is: 0 / 0 , higher component is: 0 / 0");
    // Filled by hand with fractions that a float stores exactly, so the text has no rounding
    // digits. Degrees stand before each slash and radians after it.
    P::AngleResult text;
    text.HasResult = true;
    text.AngleLower = 14.5f;
    text.AngleLowerRadian = 0.25f;
    text.AngleHigher = 75.5f;
    text.AngleHigherRadian = 1.25f;
    EXPECT_EQ(text.ToString(),
              "Has Result: True, which lower component is: 14.5 / 0.25 , higher component is: 75.5 / 1.25");
}

TEST_F(Ballistics, RangeAndFlightTimeAgreeAcrossTheirForms) {
    const float t = P::TimeOfFlight(10.0f, 0.0f, kQuarterPi, 9.81f);
    const float range = P::DistanceTraveled(10.0f, 0.0f, kQuarterPi, 9.81f);
    // Twice the climb time: 2 * 7.0711 / 9.81 = 1.4416. The range is 100 / 9.81 = 10.194.
    EXPECT_NEAR(t, 1.4416f, 1e-4f);
    EXPECT_NEAR(range, 10.194f, 1e-3f);
    EXPECT_NEAR(P::DistanceTraveledFromGround(Vector3(0.0f, 10.0f, 0.0f), kQuarterPi, 9.81f), range, 1e-4f);
    // Its length is 10 again. Only the length counts, because the launch direction comes from the
    // angle argument and not from the vector.
    const Vector3 velocity(0.0f, 6.0f, 8.0f);
    const struct {
        const char* name;
        float got, expected;
    } forms[] = {
        {"time, vector, world gravity", P::TimeOfFlight(velocity, 0.0f, kQuarterPi), t},
        {"time, vector, given gravity", P::TimeOfFlight(velocity, 0.0f, kQuarterPi, 9.81f), t},
        {"time, speed, world gravity", P::TimeOfFlight(10.0f, 0.0f, kQuarterPi), t},
        {"range, vector", P::DistanceTraveled(velocity, 0.0f, kQuarterPi), range},
        {"range, speed", P::DistanceTraveled(10.0f, 0.0f, kQuarterPi), range},
        {"range from ground, world", P::DistanceTraveledFromGround(velocity, kQuarterPi), range},
    };
    for (const auto& f : forms)
        EXPECT_NEAR(f.got, f.expected, 1e-4f) << f.name;
    // From a height the flight lasts longer.
    EXPECT_GT(P::TimeOfFlight(10.0f, 5.0f, kQuarterPi, 9.81f), t);
    // From height 5 the flight takes (7.071 + sqrt(50 + 98.1)) / 9.81 = 1.96 seconds, which
    // carries the projectile about 13.87 instead of 10.19.
    EXPECT_GT(P::DistanceTraveled(10.0f, 5.0f, kQuarterPi, 9.81f), range);
}

TEST_F(Ballistics, AngleOfReachIsHalfTheArcSineAndNaNOutOfReach) {
    EXPECT_NEAR(P::AngleOfReach(10.0f, 5.0f), std::asin(9.81f * 5.0f / 100.0f) * 0.5f, 1e-6f);
    EXPECT_EQ(P::AngleOfReach(Vector3(0.0f, 10.0f, 0.0f), 5.0f), P::AngleOfReach(10.0f, 5.0f));
    // The arc sine of 490.5 is undefined and the NaN is passed on. Unlike AngleToHitCoordinate
    // there is no flag, so a caller has to test the value itself.
    EXPECT_TRUE(std::isnan(P::AngleOfReach(1.0f, 50.0f)));
}

TEST_F(Ballistics, SignedGravityForPositionsAndMagnitudeForHeights) {
    // This form adds g t^2 / 2, so downward gravity must be passed as negative: 10 * 1 - 4.905 =
    // 5.095. Passing +9.81 would give 14.905.
    EXPECT_NEAR(P::YAtTimeDelta(10.0f, 0.0f, kHalfPi, 1.0f, -9.81f), 5.095f, 1e-4f);
    EXPECT_NEAR(P::YAtTimeDelta(10.0f, 0.0f, kHalfPi, 1.0f), 5.095f, 1e-4f) << "world gravity, as signed";
    // HeightAtX subtracts its gravity term, so it takes the positive magnitude: 5 - 2.4525 =
    // 2.5475. Mixing up the two conventions bends the path upwards.
    EXPECT_NEAR(P::HeightAtX(10.0f, 0.0f, 5.0f, kQuarterPi, 9.81f), 5.0f - 9.81f * 25.0f / 100.0f, 1e-4f);
    EXPECT_NEAR(P::HeightAtX(Vector3(10.0f, 0.0f, 0.0f), 0.0f, 5.0f, kQuarterPi), 2.5475f, 1e-4f);

    // A world whose gravity points up flips both conventions alike.
    PhysicsWorld3D::SetGravity({0.0f, 9.81f, 0.0f});
    EXPECT_NEAR(P::YAtTimeDelta(10.0f, 0.0f, kHalfPi, 1.0f), 14.905f, 1e-3f);
    // The world value is negated to get a magnitude, here -9.81, so the flight time becomes 14.142
    // / -9.81. A negative time is the result, not an error.
    EXPECT_NEAR(P::TimeOfFlight(10.0f, 0.0f, kQuarterPi), -1.4416f, 1e-4f);
}

TEST_F(Ballistics, ThreeDimensionalAndNonAllocFormsGiveThePointsOfTheSpeedForm) {
    const Vector2 start(1.0f, 2.0f);
    const Vector2 expected = P::PositionAtTimeDelta(10.0f, start, kQuarterPi, 0.5f, -9.81f);
    // The start point is added to the travelled distance: 1 + 5 * 0.7071 = 4.5355. The y value is
    // 2 + 3.5355 - 1.2263 = 4.3093.
    EXPECT_NEAR(expected.x, 1.0f + 10.0f * 0.5f * std::cos(kQuarterPi), 1e-5f);
    EXPECT_EQ(P::PositionAtTimeDelta(Vector3(0.0f, 0.0f, 10.0f), start, kQuarterPi, 0.5f, -9.81f), expected);
    EXPECT_EQ(P::PositionAtTimeDelta(10.0f, start, kQuarterPi, 0.5f), expected);
    EXPECT_EQ(P::PositionAtTimeDelta(Vector3(10.0f, 0.0f, 0.0f), start, kQuarterPi, 0.5f), expected);
    Vector2 into;
    P::PositionAtTimeDeltaNonAlloc(10.0f, start, kQuarterPi, 0.5f, -9.81f, into);
    EXPECT_EQ(into, expected);
    EXPECT_EQ(P::PositionAtTimeDelta3D(10.0f, start, kQuarterPi, 0.5f, -9.81f),
              Vector3(expected.x, expected.y, 0.0f));
    // Starting from nines shows that the call also writes z as 0 and does not leave the old depth
    // in place.
    Vector3 into3(9.0f, 9.0f, 9.0f);
    P::PositionAtTimeDelta3DNonAlloc(10.0f, start, kQuarterPi, 0.5f, -9.81f, into3);
    EXPECT_EQ(into3, Vector3(expected.x, expected.y, 0.0f));
    // The arguments after the velocity are angle, time and start x: 1 + 10 * 2 = 21. The next call
    // omits the start, which then counts as 0.
    EXPECT_EQ(P::XAtTimeDelta(Vector3(10.0f, 0.0f, 0.0f), 0.0f, 2.0f, 1.0f), 21.0f);
    EXPECT_EQ(P::XAtTimeDelta(10.0f, 0.0f, 2.0f), 20.0f);
    // Here the start height comes before the angle and time, unlike in XAtTimeDelta: 1 + 0 - 1 *
    // 2^2 / 2 = -1.
    EXPECT_EQ(P::YAtTimeDelta(Vector3(10.0f, 0.0f, 0.0f), 1.0f, 0.0f, 2.0f, -1.0f), -1.0f);

    const std::vector<float> times{0.0f, 0.5f, 1.0f};
    // The output must already have its full size, because the array form assigns by index and does
    // not append.
    std::vector<Vector3> points(3);
    P::PositionAtTimeDeltaNonAlloc(times, 10.0f, start, kQuarterPi, -9.81f, points, 3);
    EXPECT_EQ(points[0], Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_NEAR(points[1].x, expected.x, 1e-5f);
    EXPECT_NEAR(points[1].y, expected.y, 1e-5f);
}

TEST_F(Ballistics, SpeedAndDirectionAlongTheFlight) {
    const Vector3 v(10.0f, 0.0f, 0.0f);
    EXPECT_NEAR(P::VelocityAtX(v, 0.0f, kQuarterPi), 10.0f, 1e-5f);
    // Energy: v^2 = v0^2 - 2 g h at the point x = 5.
    const float h = P::HeightAtX(10.0f, 0.0f, 5.0f, kQuarterPi, 9.81f);
    // With h = 2.5475 this is sqrt(100 - 49.98) = 7.07, reached without using the components of
    // the velocity.
    EXPECT_NEAR(P::VelocityAtX(v, 5.0f, kQuarterPi, 9.81f), std::sqrt(100.0f - 2.0f * 9.81f * h), 1e-4f);
    const Vector2 d = P::DirectionAtX(10.0f, 5.0f, kQuarterPi, 9.81f);
    // The result is the velocity at that point, not a unit vector. The horizontal part stays at 10
    // * cos 45, while the vertical part loses g times the elapsed time x / vx, leaving 7.071 -
    // 6.937 = 0.134.
    EXPECT_NEAR(d.x, 7.0710678f, 1e-5f);
    EXPECT_NEAR(d.y, 7.0710678f - 5.0f * 9.81f / 7.0710678f, 1e-4f);
    EXPECT_EQ(P::DirectionAtX(v, 5.0f, kQuarterPi), d);
    EXPECT_EQ(P::DirectionAtX(v, 5.0f, kQuarterPi, 9.81f), d);
    Vector2 into;
    P::DirectionAtXNonAlloc(10.0f, 5.0f, kQuarterPi, 9.81f, into);
    EXPECT_EQ(into, d);
}

TEST_F(Ballistics, ArrayFormsWriteUpToTheFirstIndexPastAnEnd) {
    const std::vector<float> xs{0.0f, 5.0f, 10.0f};
    std::vector<float> heights(2, -1.0f);
    // Three heights are asked for but only two fit. The bounds are checked per element, so the
    // first two results stay written when the third throws.
    EXPECT_THROW(P::HeightAtX(xs, 10.0f, 0.0f, kQuarterPi, 9.81f, heights, 3),
                 Vexo::IndexOutOfRangeError);
    EXPECT_NEAR(heights[0], 0.0f, 1e-6f);
    EXPECT_NEAR(heights[1], P::HeightAtX(10.0f, 0.0f, 5.0f, kQuarterPi, 9.81f), 1e-5f);

    const std::vector<Vector3> at{{5.0f, 0.0f, 0.0f}};
    std::vector<Vector2> directions(3);
    // Now the input is the short one: the output has room for three, but reading the second
    // position fails.
    EXPECT_THROW(P::DirectionAtXNonAlloc(at, 10.0f, kQuarterPi, 9.81f, directions, 2),
                 Vexo::IndexOutOfRangeError);
    EXPECT_NEAR(directions[0].y, P::DirectionAtX(10.0f, 5.0f, kQuarterPi, 9.81f).y, 1e-5f);

    std::vector<Vector3> points(1);
    EXPECT_THROW(P::PositionAtTimeDeltaNonAlloc(xs, 1.0f, {}, 0.0f, -9.81f, points, 2),
                 Vexo::IndexOutOfRangeError);
    P::HeightAtX(xs, 10.0f, 0.0f, kQuarterPi, 9.81f, heights, 0); // nothing asked, nothing read
}

TEST_F(Ballistics, InvalidArithmeticGivesFloatResultsNotErrors) {
    EXPECT_TRUE(std::isinf(P::TimeOfFlight(10.0f, 0.0f, kQuarterPi, 0.0f)));
    // From 100 below the target level the root would be taken of 0.5 - 1962, which is negative, so
    // the speed is too low to ever get there.
    EXPECT_TRUE(std::isnan(P::TimeOfFlight(1.0f, -100.0f, kQuarterPi, 9.81f)));
    EXPECT_FALSE(std::isfinite(P::HeightAtX(0.0f, 0.0f, 5.0f, kQuarterPi, 9.81f)));
}

TEST_F(Ballistics, OverlapTestsAndTheirBoundaries) {
    // A 3-4-5 triangle makes the distance exactly 5, so this test includes its boundary. The box
    // test below excludes it: a circle that only touches a face does not count.
    EXPECT_TRUE(P::Hit({0, 0, 0}, {3, 4, 0}, 5.0f)) << "exactly radius apart";
    EXPECT_FALSE(P::Hit({0, 0, 0}, {3, 4, 0.1f}, 5.0f));
    EXPECT_FALSE(P::AABBCircleIntersection({0, 0, 0}, {1, 1, 1}, {2, 0.5f, 0.5f}, 1.0f)) << "touching a face";
    EXPECT_TRUE(P::AABBCircleIntersection({0, 0, 0}, {1, 1, 1}, {1.9f, 0.5f, 0.5f}, 1.0f));
    EXPECT_TRUE(P::AABBCircleIntersection({0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, 0.1f)) << "centre inside";

    // A square of side 2 around the origin, given as its centre and then its corners in order
    // around the outline.
    const Vector3 c(0, 0, 0), a(-1, -1, 0), b(1, -1, 0), d(1, 1, 0), e(-1, 1, 0);
    EXPECT_FALSE(P::RectCircleIntersection(c, a, b, d, e, {3, 0, 0}, 1.0f));
    EXPECT_TRUE(P::RectCircleIntersection(c, a, b, d, e, {1.9f, 0, 0}, 1.0f));
    EXPECT_TRUE(P::RectCircleIntersection(c, a, b, d, e, {0, 0, 0}, 0.5f)) << "same centre";
    // Near a corner the projection reports an overlap that is not there.
    EXPECT_TRUE(P::RectCircleIntersection(c, a, b, d, e, {1.6f, 1.2f, 0}, 0.61f)); // corner 0.632 away
    ASSERT_NE(P::RectCircleIntersectionBuffer, nullptr);
    // The corners of the latest call remain in this shared buffer in argument order, so the third
    // entry is d.
    EXPECT_EQ((*P::RectCircleIntersectionBuffer)[2], d);
}

class LaunchSpeed : public PhysicsTests::PhysicsScene {};

TEST_F(LaunchSpeed, ForHeightAndHeightForSpeedAreInverse) {
    Engine::Body2D* body = Crate("ball", {0.0f, 0.0f});
    const float speed = Physics2DExtension::GetForceForHeight(*body, 2.0f);
    // sqrt(2 g h) = sqrt(2 * 9.81 * 2) = 6.264. The number is used as an upward velocity further
    // down.
    EXPECT_NEAR(speed, 6.264f, 1e-3f);
    EXPECT_EQ(Physics2DExtension::GetRigidbody2DForceForHeight(*body, 2.0f), speed);
    EXPECT_NEAR(Physics2DExtension::GetHeightByForce(*body, speed), 2.0f, 1e-5f);
    body->SetGravityScale(2.0f);
    // The body's gravity scale multiplies g, so doubling it raises the speed by the root of 2, to
    // about 8.86.
    EXPECT_NEAR(Physics2DExtension::GetForceForHeight(*body, 2.0f), speed * std::sqrt(2.0f), 1e-4f);
    EXPECT_TRUE(std::isnan(Physics2DExtension::GetForceForHeight(*body, -1.0f)));

    // Launched with that speed, the body really climbs to about that height.
    body->SetGravityScale(1.0f);
    // The scale has to be back at 1 first, since this speed was computed for it.
    body->SetVelocity({0.0f, speed});
    float top = 0.0f;
    // These steps cover 0.6 seconds, slightly less than the 0.639 the body needs to its peak. It
    // is then already at about 1.99, well inside the tolerance.
    for (int i = 0; i < 60; ++i) {
        Engine::PhysicsWorld2D::Step(0.01f);
        top = std::max(top, body->Position().y);
    }
    EXPECT_NEAR(top, 2.0f, 0.05f);
}

} // namespace
