/*
 * Checks the arithmetic and geometry of Vector2, Vector3 and Vector4 on small inputs whose answers
 * can be worked out by hand. Exact comparison is used where the result should be an input, zero or
 * a value floats can hold; Near or a tolerance is used where square roots or trigonometry round.
 * Many cases aim at lengths of zero, where a plain division would give NaN. The tests share no
 * state.
 */
#include "CoreMathExpect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Engine;
using CoreMathTest::Near;

namespace {

// The arithmetic is usable in constant expressions.
static_assert(Vector3(1, 2, 3) + Vector3::One() == Vector3(2, 3, 4));
// Fixes the axis convention at compile time: right cross up is forward, which the signed angles
// further down agree with.
static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());
static_assert(Vector2(Vector3(1, 2, 3)) == Vector2(1, 2));

// Equality has no tolerance and follows the float rules: -0 equals 0, NaN differs from itself, and
// 3.0000002f, the next float after 3, already counts as different.
TEST(VectorTest, EqualityIsExactLikeFloats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Vector3(0.0f, 1, 2) == Vector3(-0.0f, 1, 2));
    EXPECT_FALSE(Vector3(nan, 1, 2) == Vector3(nan, 1, 2));
    EXPECT_TRUE(Vector3(nan, 1, 2) != Vector3(nan, 1, 2));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0000002f));
    EXPECT_TRUE(Vector2(-0.0f, 0.0f) == Vector2::Zero());
    EXPECT_FALSE(Vector4(1, 2, 3, nan) == Vector4(1, 2, 3, nan));
}

// Widening fills with zero, so a Vector4 made from a Vector3 has w = 0 unless w is passed.
// Narrowing just drops the last components.
TEST(VectorTest, ConversionsDropOrZeroTheExtraComponents) {
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
}

TEST(VectorTest, IndexReachesEachComponentAndRejectsOthers) {
    Vector3 v(1, 2, 3);
    // The index operator returns a reference, so writing through it changes the vector.
    v[1] = 5;
    EXPECT_EQ(v, Vector3(1, 5, 3));
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    // A negative index has to be caught too, not only one past the end.
    EXPECT_THROW(v[-1], std::out_of_range);
    EXPECT_THROW(Vector2()[2], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
}

// The vector (3, 0, 4) has length 5, giving (0.6, 0, 0.8). A vector too short to have a dependable
// direction becomes zero, so callers get neither NaN nor a huge value; 1e-6 already counts as too
// short for Vector3.
TEST(VectorTest, NormalizedIsUnitOrZeroWhenTooShort) {
    EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f)));
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(1e-7f, 0).Normalized(), Vector2::Zero());
    Vector2 v(0, -5);
    v.Normalize();
    EXPECT_EQ(v, Vector2(0, -1));
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).Normalized().Magnitude(), 1.0f);
}

// Lerp limits t to 0..1, so t = 2 gives b and t = -1 gives a, both exactly. LerpUnbounded uses t
// as it is: 10 * 2 = 20 in x.
TEST(VectorTest, LerpClampsTButLerpUnboundedExtrapolates) {
    Vector3 a(0, 0, 0), b(10, 20, -10);
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 10, -5));
    EXPECT_EQ(Vector3::LerpUnbounded(a, b, 2.0f), Vector3(20, 40, -20));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 2), 3.0f), Vector2(2, 2));
    EXPECT_EQ(Vector2::LerpUnbounded(Vector2(0, 0), Vector2(2, 2), -1.0f), Vector2(-2, -2));
}

TEST(VectorTest, StepTowardsStepsAndLandsExactly) {
    Vector3 target(0.3f, 0.7f, 0.1f);
    // The target is about 0.77 away, so a step of 10 would overshoot. The target itself is
    // returned, which is why exact equality holds and a loop can test for arrival.
    EXPECT_EQ(Vector3::StepTowards(Vector3::Zero(), target, 10.0f), target);
    EXPECT_TRUE(Near(Vector3::StepTowards(Vector3::Zero(), Vector3(10, 0, 0), 2.0f), Vector3(2, 0, 0)));
    // A negative step moves away.
    EXPECT_TRUE(Near(Vector3::StepTowards(Vector3::Zero(), Vector3(10, 0, 0), -1.0f), Vector3(-1, 0, 0)));
    // With no distance left there is no direction to divide out; the result must be the point, not
    // NaN.
    EXPECT_EQ(Vector2::StepTowards(Vector2(1, 1), Vector2(1, 1), 0.0f), Vector2(1, 1));
    EXPECT_TRUE(Near(Vector2::StepTowards(Vector2(0, 0), Vector2(0, 4), 1.0f), Vector2(0, 1)));
}

TEST(VectorTest, AnglesInDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Left()), 180.0f, 1e-4f);
    // Parallel vectors must give exactly 0: a cosine rounded to just above 1 would make acos
    // return NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Right(), Vector3(2, 0, 0)), 0.0f);
    // A zero vector has no direction, and its angle is defined as 0.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    // Left-handed: a clockwise quarter turn about up (seen from above) carries forward to right.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
    // In 2D the positive sense is counterclockwise, from right to up.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 1), Vector2(-1, 1)), 90.0f, 1e-4f);
}

TEST(VectorTest, ProjectionsReflectionAndClamp) {
    Vector3 v(3, 4, 5);
    // The projection is (v·n / n·n) n, so the normal needn't have unit length: 8 / 4 * 2 = 4 in y.
    // A zero normal would divide by zero and gives the zero vector instead.
    EXPECT_EQ(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), Vector3(3, 0, 5));
    // Reflection is v - 2(v·n)n. Here v·n is -1, so y goes from -1 to 1 while x stays.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::Up()), Vector2(1, 1));
    EXPECT_TRUE(Near(Vector3::LimitMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2)));
    // A vector within the limit comes back unchanged, without the rounding that rescaling could
    // bring.
    EXPECT_EQ(Vector3::LimitMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));
    EXPECT_TRUE(Near(Vector2::LimitMagnitude(Vector2(3, 4), 1.0f), Vector2(0.6f, 0.8f)));
}

TEST(VectorTest, ComponentWiseHelpersAndOperators) {
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(1, 3, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(2, 5, 4));
    EXPECT_EQ(Vector2::Scale(Vector2(1, 2), Vector2(3, 4)), Vector2(3, 8));
    EXPECT_EQ(-Vector3(1, -2, 3), Vector3(-1, 2, -3));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2, 4, 6) / 2.0f, Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(1, 2, 3, 4) - Vector4::One(), Vector4(0, 1, 2, 3));
    // The differences are 0, 3 and 4, so the distance is 5.
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
    Vector3 acc(1, 1, 1);
    acc += Vector3(1, 2, 3);
    acc *= 2.0f;
    // The compound operators apply in sequence: (1, 1, 1) + (1, 2, 3) is (2, 3, 4), then doubled.
    EXPECT_EQ(acc, Vector3(4, 6, 8));
}

} // namespace
