/*
 * Checks the scalar math helpers, mostly through tables of inputs and expected results. The cases
 * lean towards the edges: NaN, infinities, integer limits, ties in rounding, empty ranges and zero
 * time steps. Smooth damping gets the closest look, because it carries a velocity from call to
 * call and has to stay stable over many steps, with a speed limit and on overshoot.
 */
#include "Engine/core/Math.h"
#include "CoreMathExpect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Engine;
using CoreMathTest::Near;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MathTest, TruncateToIntSaturatesAndMapsNaNToZero) {
    struct Case {
        double in;
        int out;
    };
    // Casting an out-of-range double to int is undefined in C++, so the limits need their own
    // handling. The fraction is dropped before the limit matters: 2147483647.9 still fits, while
    // 2147483648.0 is one too many and saturates.
    const Case cases[] = {{2.9, 2},
                          {-2.9, -2},
                          {0.0, 0},
                          {kNaN, 0},
                          {kInf, INT_MAX},
                          {-kInf, INT_MIN},
                          {1e20, INT_MAX},
                          {-1e20, INT_MIN},
                          {2147483647.9, INT_MAX},
                          {2147483648.0, INT_MAX},
                          {-2147483648.5, INT_MIN},
                          {-2147483647.5, -2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(Math::TruncateToInt(c.in), c.out) << c.in;

    struct Case64 {
        double in;
        int64_t out;
    };
    // A double cannot hold INT64_MAX itself; the nearest value is 2^63, one past the end, so that
    // exact input has to saturate too. The last case would not fit in 32 bits.
    const Case64 cases64[] = {{-7.99, -7},
                              {kNaN, 0},
                              {9.3e18, INT64_MAX},
                              {-9.3e18, INT64_MIN},
                              {9223372036854775808.0, INT64_MAX},
                              {-kInf, INT64_MIN},
                              {4294967296.5, 4294967296LL}};
    for (const Case64& c : cases64)
        EXPECT_EQ(Math::TruncateToInt64(c.in), c.out) << c.in;
}

TEST(MathTest, FloorCeilAndRoundIntGoThroughTheSaturatingConversion) {
    struct Case {
        float in;
        int floor, ceil, round;
    };
    // Halves round to the even neighbour: 2.5 and -2.5 go to 2 and -2, while 3.5 goes to 4.
    // Rounding happens in floating point before the conversion, so huge values saturate and NaN
    // gives 0 in all three functions.
    const Case cases[] = {
        {2.5f, 2, 3, 2},
        {3.5f, 3, 4, 4},
        {-2.5f, -3, -2, -2},
        {0.5f, 0, 1, 0},
        {-0.5f, -1, 0, 0},
        {1.4f, 1, 2, 1},
        {-1.6f, -2, -1, -2},
        {1e10f, INT_MAX, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN, INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::FloorInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Math::CeilInt(c.in), c.ceil) << c.in;
        EXPECT_EQ(Math::RoundInt(c.in), c.round) << c.in;
    }
    EXPECT_EQ(Math::RoundInt(4.5), 4);
    // The product is exactly 12.5, a tie, so the even 12 wins over 13.
    EXPECT_EQ(Math::Round(0.125f * 100.0f), 12.0f);
}

TEST(MathTest, ClampsAndInterpolation) {
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp(-1.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Math::ClampUnit(1.5f), 1.0f);
    EXPECT_EQ(Math::ClampUnit(0.25), 0.25);
    EXPECT_EQ(Math::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Math::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Math::LerpUnbounded(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Math::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Math::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A reversed range works as well: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_EQ(Math::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    // A range of zero width would divide by zero, so it gives 0 wherever the value lies.
    EXPECT_EQ(Math::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Math::InverseLerp(5.0, 5.0, 7.0), 0.0);
    // The ends are exact, whatever the values.
    EXPECT_EQ(Math::SmoothStep(0.1f, 0.7f, 0.0f), 0.1f);
    EXPECT_EQ(Math::SmoothStep(0.1f, 0.7f, 1.0f), 0.7f);
    EXPECT_EQ(Math::SmoothStep(0.1f, 0.7f, 5.0f), 0.7f);
    EXPECT_FLOAT_EQ(Math::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Math::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
}

TEST(MathTest, SmoothDampTakesTheCriticallyDampedStep) {
    // One step from rest: omega 2, x 0.2, e = 1 / (1 + x + 0.48x^2 + 0.235x^3).
    float velocity = 0.0f;
    float e = 1.0f / (1.0f + 0.2f + 0.48f * 0.04f + 0.235f * 0.008f);
    float next = Math::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Math::Infinity, 0.1f);
    // The offset from the target is -10 and the step term is (0 + 2 * -10) * 0.1 = -2. Together
    // they give -12, scaled by e and added to the target. The velocity is (0 - 2 * -2) * e = 4e.
    EXPECT_NEAR(next, 10.0f - 12.0f * e, 1e-5f);
    EXPECT_NEAR(velocity, 4.0f * e, 1e-5f);

    // Many steps approach the target from one side without passing it.
    float position = 0.0f;
    velocity = 0.0f;
    // The velocity is carried through the loop, and 200 steps of 0.05 cover 20 smoothing times,
    // enough to settle within the tolerance.
    for (int i = 0; i < 200; ++i) {
        float before = position;
        position = Math::SmoothDamp(position, 10.0f, velocity, 0.5f, Math::Infinity, 0.05f);
        ASSERT_GE(position, before);
        ASSERT_LE(position, 10.0f);
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
}

TEST(MathTest, SmoothDampOvershootLandsOnTargetWithZeroVelocity) {
    // At speed 50 the 0.1 left to go would be passed within the step. The result then snaps to the
    // target and the velocity is cleared, so the next call does not carry on past it.
    float velocity = 50.0f;
    EXPECT_EQ(Math::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, Math::Infinity, 0.5f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    Vector2 v2(30, 0);
    EXPECT_EQ(Math::SmoothDamp(Vector2(9.9f, 0), Vector2(10, 0), v2, 0.3f, Math::Infinity, 0.5f),
              Vector2(10, 0));
    EXPECT_EQ(v2, Vector2::Zero());

    // The same rule while moving down: y falls from 0.1 towards 0 at speed 40.
    Vector3 v3(0, -40, 0);
    EXPECT_EQ(Math::SmoothDamp(Vector3(1, 0.1f, 1), Vector3(1, 0, 1), v3, 0.3f, Math::Infinity, 0.5f),
              Vector3(1, 0, 1));
    EXPECT_EQ(v3, Vector3::Zero());
}

TEST(MathTest, SmoothDampMaxSpeedLimitsTheApproach) {
    // maxSpeed 0 with a zero velocity stays put.
    float velocity = 0.0f;
    EXPECT_EQ(Math::SmoothDamp(3.0f, 10.0f, velocity, 0.5f, 0.0f, 0.1f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
    Vector3 v3;
    EXPECT_EQ(Math::SmoothDamp(Vector3(1, 2, 3), Vector3(9, 9, 9), v3, 0.5f, 0.0f, 0.1f), Vector3(1, 2, 3));
    EXPECT_EQ(v3, Vector3::Zero());
    Vector2 v2;
    EXPECT_EQ(Math::SmoothDamp(Vector2(1, 2), Vector2(9, 9), v2, 0.5f, 0.0f, 0.1f), Vector2(1, 2));

    // A far target under a speed limit acts as a target maxSpeed * smoothTime away.
    float limited = 0.0f, near = 0.0f;
    // The limit caps the distance at 2 * 1 = 2, so a target at 100 must give the same position and
    // velocity as one at 2.
    float a = Math::SmoothDamp(0.0f, 100.0f, limited, 1.0f, 2.0f, 0.1f);
    float b = Math::SmoothDamp(0.0f, 2.0f, near, 1.0f, Math::Infinity, 0.1f);
    EXPECT_FLOAT_EQ(a, b);
    EXPECT_FLOAT_EQ(limited, near);
    Vector3 vl, vn;
    // For vectors the cap applies to the length of the offset, here along z alone.
    Vector3 va = Math::SmoothDamp(Vector3::Zero(), Vector3(0, 0, 100), vl, 1.0f, 2.0f, 0.1f);
    Vector3 vb = Math::SmoothDamp(Vector3::Zero(), Vector3(0, 0, 2), vn, 1.0f, Math::Infinity, 0.1f);
    EXPECT_TRUE(Near(va, vb));
}

TEST(MathTest, SmoothDampWithZeroTimeStepChangesNothing) {
    float velocity = 3.0f;
    // The velocity must survive a zero step, as on a paused frame, so that motion resumes where it
    // left off.
    EXPECT_EQ(Math::SmoothDamp(1.0f, 5.0f, velocity, 0.5f, Math::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    // A zero smoothTime is raised to the minimum instead of dividing by zero.
    velocity = 0.0f;
    float r = Math::SmoothDamp(1.0f, 5.0f, velocity, 0.0f, Math::Infinity, 0.1f);
    EXPECT_NEAR(r, 5.0f, 1e-4f);
    EXPECT_LE(r, 5.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(MathTest, StepTowardsRepeatAndPingPong) {
    EXPECT_EQ(Math::StepTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Math::StepTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Math::StepTowards(9.0f, 10.0f, 3.0f), 10.0f);

    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into the range from 0 up to length, negatives included: -0.5 over 2 gives 1.5.
    // PingPong runs up and back over twice the length: 2.5 over 2 has turned round and is at 1.5,
    // and 6.5 over 3 has finished a full trip of 6 and is at 0.5.
    const Case cases[] = {{0.5f, 2, 0.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f},
                          {4.0f, 2, 0.0f, 0.0f}, {3.0f, 2, 1.0f, 1.0f}, {6.5f, 3, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Math::Repeat(c.t, c.length), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(Math::PingPong(c.t, c.length), c.pingPong) << c.t;
    }
}

TEST(MathTest, AnglesTakeTheShorterWayRound) {
    struct Case {
        float current, target, delta;
    };
    // The raw difference is wrapped to at most half a turn: 350 - 10 = 340 becomes -20. An exact
    // half turn comes out as +180, and whole turns drop out, so -720 to 90 is just 90.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                          {0, 540, 180},  {-720, 90, 90}, {30, 30, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Math::AngleDifference(c.current, c.target), c.delta) << c.current;
    // The result is not wrapped back: 350 plus half of 20 is 360. The factor is clamped, so 3
    // gives the full 370.
    EXPECT_FLOAT_EQ(Math::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Math::LerpAngle(350, 10, 3.0f), 370.0f);
    EXPECT_FLOAT_EQ(Math::StepTowardsAngle(350, 10, 5), 355.0f);
    // When the step covers the remaining 20 degrees, the target comes back as given, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(Math::StepTowardsAngle(350, 10, 50), 10.0f);
}

TEST(MathTest, NearlyEqualUsesARelativeToleranceWithAFloor) {
    const float eps = Math::Epsilon;
    EXPECT_TRUE(Math::NearlyEqual(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Math::NearlyEqual(1.0f, 1.00001f));
    // The tolerance grows with the values: a gap of 0.5 passes at a million, while 0.00001 fails
    // at one.
    EXPECT_TRUE(Math::NearlyEqual(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Math::NearlyEqual(0.0f, eps));
    EXPECT_TRUE(Math::NearlyEqual(0.0f, 7 * eps));
    // Near zero a fixed floor takes over, and the comparison is strict, so exactly 8 eps is
    // already too far. The floor is so small that even 1e-40 does not equal zero; values that are
    // only roughly zero need a tolerance of their own.
    EXPECT_FALSE(Math::NearlyEqual(0.0f, 8 * eps));
    EXPECT_FALSE(Math::NearlyEqual(0.0f, 1e-40f));
    EXPECT_FALSE(Math::NearlyEqual(std::numeric_limits<float>::quiet_NaN(), 0.0f));
}

TEST(MathTest, SignAndPowersOfTwo) {
    // Zero counts as positive, and -0.0 compares equal to zero, so the result is never 0.
    EXPECT_EQ(Math::Sign(0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-3.0f), -1.0f);
    struct Case {
        int in, next, closest;
        bool isPower;
    };
    // The closest power goes by distance, and ties go up: 5 is nearer to 4, while 6 lies midway
    // between 4 and 8 and gives 8. Inputs below 1 give 1. Above 2^30 the next power would not fit
    // in an int, so the result stays at 2^30. Zero is not a power, although the usual test n & (n
    // - 1) == 0 would accept it.
    const Case cases[] = {{-5, 1, 1, false},
                          {0, 1, 1, false},
                          {1, 1, 1, true},
                          {3, 4, 4, false},
                          {5, 8, 4, false},
                          {6, 8, 8, false},
                          {64, 64, 64, true},
                          {100, 128, 128, false},
                          {INT_MAX, 1 << 30, 1 << 30, false},
                          {1 << 30, 1 << 30, 1 << 30, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Math::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Math::ClosestPowerOfTwo(c.in), c.closest) << c.in;
        EXPECT_EQ(Math::IsPowerOfTwo(c.in), c.isPower) << c.in;
    }
    EXPECT_FLOAT_EQ(Math::DegreesToRadians * 180.0f, Math::PI);
    EXPECT_FLOAT_EQ(Math::RadiansToDegrees * Math::PI, 180.0f);
}

} // namespace
