/*
 * Fixes the rotation conventions of Quaternion in a left-handed frame with x right, y up and z
 * forward, with angles in degrees. The tests build rotations from axes, Euler angles, directions
 * and interpolation, then apply them to vectors or compare them with an equivalent construction.
 * Because q and -q are the same rotation, many checks compare rotations or rotated vectors instead
 * of components. Degenerate inputs such as zero vectors, opposite directions and equal endpoints
 * have cases of their own.
 */
#include "Engine/core/Quaternion.h"
#include "CoreMathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using CoreMathTest::Near;
using CoreMathTest::SameRotation;

namespace {

TEST(QuaternionTest, PositiveAnglesTurnClockwiseAlongTheAxis) {
    // Left-handed frame: x right, y up, z forward.
    EXPECT_TRUE(Near(Quaternion::FromAxisAngle(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
    // A positive pitch tips forward downwards, so looking up takes a negative x angle.
    EXPECT_TRUE(Near(Quaternion::FromAxisAngle(90, Vector3::Right()) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near(Quaternion::FromAxisAngle(90, Vector3::Forward()) * Vector3::Right(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
    // The axis need not be of unit length; a zero axis is no rotation.
    EXPECT_TRUE(
        SameRotation(Quaternion::FromAxisAngle(90, Vector3(0, 5, 0)), Quaternion::FromAxisAngle(90, Vector3::Up())));
    // The comparison is exact: a zero axis must give the identity itself, not something close to
    // it.
    EXPECT_EQ(Quaternion::FromAxisAngle(45, Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
}

// The rightmost factor acts first, so the expected product Y * X * Z turns about z, then x, then
// y. The cases include angles beyond a full turn, where 400 equals 40 and 720 equals 0, and a
// pitch of 90.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Vector3 cases[] = {{30, 45, 60}, {-20, 170, 5}, {90, 10, 20}, {400, -30, 720}, {0, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion expected = Quaternion::FromAxisAngle(e.y, Vector3::Up()) *
                              Quaternion::FromAxisAngle(e.x, Vector3::Right()) *
                              Quaternion::FromAxisAngle(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected)) << e.x << " " << e.y << " " << e.z;
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so many angle triples describe
// one rotation. The test therefore rebuilds a rotation from the returned angles and compares where
// the probe vectors land, not the angles.
TEST(QuaternionTest, EulerAnglesComeBackInZeroTo360AndRebuildTheRotation) {
    const Vector3 cases[] = {{30, 45, 60}, {-20, 170, 5}, {10, -90, 200}, {89.5f, 30, 40},
                             {90, 30, 0},  {-90, 50, 0},  {270, 0, 0},    {0, 359.5f, 0}};
    const Vector3 probes[] = {Vector3::Forward(), Vector3::Up(), Vector3(1, 2, 3)};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half open: -20 comes back as 340, and a full turn must come back as 0,
            // not 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        Quaternion rebuilt = Quaternion::Euler(back);
        for (Vector3 p : probes)
            EXPECT_TRUE(Near(rebuilt * p, q * p, 1e-3f)) << e.x << " " << e.y << " " << e.z;
    }
    EXPECT_EQ(Quaternion::Identity().EulerAngles(), Vector3::Zero());
    EXPECT_TRUE(Near(Quaternion::Euler(-90, 0, 0).EulerAngles(), Vector3(270, 0, 0), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).EulerAngles(), Vector3(10, 20, 30), 1e-3f));
}

// Pointing forward along d still leaves the roll free. Requiring up to be perpendicular to d with
// a positive y fixes it, and right = up x forward confirms that the frame is not mirrored.
TEST(QuaternionTest, FacingPointsForwardAndKeepsUpUpright) {
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}};
    for (Vector3 d : directions) {
        Quaternion q = Quaternion::Facing(d);
        EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized(), 1e-5f));
        Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, d.Normalized()), 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);
        EXPECT_TRUE(Near(q * Vector3::Right(), Vector3::Cross(up, q * Vector3::Forward()), 1e-5f));
    }
    // Forward already lies on +z, so the custom up vector shows purely as a roll that carries up
    // onto right.
    EXPECT_TRUE(Near(Quaternion::Facing(Vector3::Forward(), Vector3::Right()) * Vector3::Up(),
                     Vector3::Right()));
}

TEST(QuaternionTest, FacingDegenerateInputsStayFinite) {
    EXPECT_EQ(Quaternion::Facing(Vector3::Zero()), Quaternion::Identity());
    // Forward along up: no plane to lean in, so the shortest turn from +z is used.
    Quaternion q = Quaternion::Facing(Vector3(0, 3, 0));
    // When forward and up are parallel their cross product is zero, and normalizing it could
    // produce NaN. The finite check shows that directly.
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Up()));
}

// Input lengths do not matter: (0, 2, 0) to (0, 0, 5) is a plain quarter turn. Opposite vectors
// have a zero cross product and no unique axis, so the test asks only where from lands, not which
// axis was used.
TEST(QuaternionTest, RotationBetweenCarriesFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {{{1, 0, 0}, {0, 0, 1}},  {{0, 2, 0}, {0, 0, 5}},  {{1, 2, 3}, {-3, 1, 0}},
                          {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 1, 0}, {-1, -1, 0}},
                          {{0, 0, 1}, {0, 0, 3}}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::RotationBetween(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f))
            << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << "," << c.to.y << ","
            << c.to.z;
    }
    EXPECT_EQ(Quaternion::RotationBetween(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, InverseUndoesAndProductComposesRightToLeft) {
    Quaternion a = Quaternion::Euler(10, 70, -30);
    Quaternion b = Quaternion::FromAxisAngle(40, Vector3(1, 1, 0));
    Vector3 p(1, -2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * p), p));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
    EXPECT_TRUE(Near((a * b) * p, a * (b * p), 1e-5f));
    // A quaternion that is not of unit length still inverts as a rotation.
    Quaternion scaled(a.x * 2, a.y * 2, a.z * 2, a.w * 2);
    // Doubling the components makes the squared length 4, so multiplying by the conjugate alone
    // gives w = 4. Dividing by that squared length brings it back to 1.
    EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::Identity()));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    Quaternion a = Quaternion::Euler(0, 20, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::FromAxisAngle(30, Vector3(1, 2, 3))), 30.0f,
                1e-3f);
    // Yaws of 20 and 200 are half a turn apart, the largest angle that two rotations can have
    // between them.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 200, 0)), 180.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
    // The negated quaternion is the same rotation, so the angle is 0, not 360.
    EXPECT_EQ(Quaternion::Angle(a, Quaternion(-a.x, -a.y, -a.z, -a.w)), 0.0f);
    // Tiny angles are not rounded to zero.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::FromAxisAngle(0.01f, Vector3::Up())), 0.01f,
                1e-4f);
}

// The bounded forms clamp t to 0..1, so 2 gives b and -1 gives a, while SlerpUnbounded carries on
// and reaches 180 degrees at t = 2.
TEST(QuaternionTest, SlerpAndLerpTakeTheShortWayAndClampT) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::FromAxisAngle(90, Vector3::Up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::FromAxisAngle(45, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnbounded(a, b, 2.0f), Quaternion::FromAxisAngle(180, Vector3::Up())));
    // This is the same rotation as b, but its dot product with a is negative. Without flipping a
    // sign, halfway would lie on the long way round, at -135 degrees instead of 45.
    Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::FromAxisAngle(45, Vector3::Up())));
    Quaternion half = Quaternion::Lerp(a, negatedB, 0.5f);
    // The straight midpoint between these two has length cos(22.5 degrees), about 0.924, so a unit
    // result shows that Lerp normalizes.
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(half, half)), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(half, Quaternion::FromAxisAngle(45, Vector3::Up())));
    // Equal endpoints make the sine of the angle between them zero, which the usual slerp weights
    // divide by.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.3f), b));
}

// The target is 90 degrees away, so a limit of 30 leaves 60 to go. A limit of 120 returns the
// target exactly instead of overshooting, and a start already at the target stays there.
TEST(QuaternionTest, TurnTowardsStepsByAtMostTheLimit) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::FromAxisAngle(90, Vector3::Right());
    Quaternion step = Quaternion::TurnTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-3f);
    EXPECT_EQ(Quaternion::TurnTowards(from, to, 120), to);
    EXPECT_EQ(Quaternion::TurnTowards(to, to, 5), to);
}

TEST(QuaternionTest, ToAxisAngleRecoversTheParts) {
    float degrees = 0;
    Vector3 axis;
    // The axis comes back at unit length, so (0, 0, -2) returns as back, paired with a positive 75
    // degrees.
    Quaternion::FromAxisAngle(75, Vector3(0, 0, -2)).ToAxisAngle(degrees, axis);
    EXPECT_NEAR(degrees, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Back()));
    // The identity has no axis to recover, so right is the fixed answer. The outputs still hold 75
    // and back from the call above, which shows that both are overwritten.
    Quaternion::Identity().ToAxisAngle(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
}

} // namespace
