/*
 * Compares specialised quaternion and matrix routines with the engine's own operators, which serve
 * as the reference. The partial rotations must match the full product in the components they
 * compute and clear the others. The array form is also checked for what it leaves written when an
 * index runs past an end. The random turn is made predictable by swapping the global random source
 * for a scripted one, which has to be taken out again.
 */
#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/geometry/MatrixExtension.h"
#include "ExternalShared/collections/geometry/QuaternionExtension.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Vector4;
using Vexo::Extensions::MatrixExtension;
using Vexo::Extensions::QuaternionExtension;

namespace {

void ExpectNear(const Vector3& got, const Vector3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

TEST(QuaternionExtension, LookRotation2DTurnsAboutZTowardsTheTarget) {
    // The angle comes from the x and y difference alone. In the second row z drops from 5 to -3,
    // yet the direction is (1, 0) and the turn 0.
    const struct {
        Vector3 from, to;
        float degrees;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 90.0f},
        {{1, 1, 5}, {2, 1, -3}, 0.0f},
        {{0, 0, 0}, {-1, 0, 0}, 180.0f},
        {{0, 0, 0}, {1, -1, 0}, -45.0f},
    };
    for (const auto& c : cases) {
        const Quaternion q = QuaternionExtension::LookRotation2D(c.from, c.to);
        const Quaternion expected = Quaternion::FromAxisAngle(c.degrees, {0, 0, 1});
        // The tolerance is in degrees and rather wide, because an angle recovered from a nearly
        // perfect match loses much of its float precision.
        EXPECT_NEAR(Quaternion::Angle(q, expected), 0.0f, 0.05f) << c.degrees;
    }
    // The local x axis is the one that ends up pointing at the target.
    ExpectNear(QuaternionExtension::LookRotation2D({0, 0, 0}, {0, 1, 0}) * Vector3(1, 0, 0), {0, 1, 0});
}

TEST(QuaternionExtension, PartialRotationsComputeOnlyTheirRows) {
    const Quaternion q = Quaternion::Euler(30.0f, 40.0f, 50.0f);
    const Vector3 p(1.0f, 2.0f, 3.0f);
    const Vector3 full = q * p;
    // MulSkipZ treats the input z as 0 but still computes all three output components. MulXY does
    // the opposite: it uses the full input and sets only the output z to 0.
    const Vector3 flat = q * Vector3(1.0f, 2.0f, 0.0f);

    // The same variable goes through all three calls, so any component a call fails to write would
    // show an older value.
    Vector3 result(9, 9, 9);
    QuaternionExtension::MulSkipZ(result, q, p);
    ExpectNear(result, flat);
    QuaternionExtension::MulXY(result, q, p);
    ExpectNear(result, {full.x, full.y, 0.0f});
    QuaternionExtension::MulX(result, q, p);
    ExpectNear(result, {full.x, 0.0f, 0.0f});
}

TEST(QuaternionExtension, ArrayRotationWritesFromTheStartIndexAndStopsAtTheEnd) {
    const Quaternion q = Quaternion::FromAxisAngle(90.0f, {0, 0, 1});
    const std::vector<Vector3> input{{1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
    std::vector<Vector3> output(5, Vector3(7, 7, 7));
    // The start index shifts only the output: inputs 0 to 2 land in slots 2 to 4, and the sevens
    // in front stay untouched.
    QuaternionExtension::Mul(input, q, output, 2, 3);
    EXPECT_EQ(output[0], Vector3(7, 7, 7));
    EXPECT_EQ(output[1], Vector3(7, 7, 7));
    ExpectNear(output[2], {0, 1, 0});
    ExpectNear(output[3], {-1, 0, 0});
    ExpectNear(output[4], {0, 2, 0});

    std::vector<Vector3> shortOutput(3, Vector3(7, 7, 7));
    EXPECT_THROW(QuaternionExtension::Mul(input, q, shortOutput, 1, 3), Vexo::IndexOutOfRangeError);
    ExpectNear(shortOutput[1], {0, 1, 0}); // written before the failing index
    ExpectNear(shortOutput[2], {-1, 0, 0});
    // The output has five slots, so this time it is the read of a fourth input that fails.
    EXPECT_THROW(QuaternionExtension::Mul(input, q, output, 0, 4), Vexo::IndexOutOfRangeError);
}

TEST(QuaternionExtension, ConversionsAndRandomTurns) {
    // Components are carried over in order and not normalised, which a quaternion of non-unit
    // length reveals.
    EXPECT_EQ(QuaternionExtension::ToVector4({1, 2, 3, 4}), Vector4(1, 2, 3, 4));
    EXPECT_EQ(QuaternionExtension::ToQuaternion(Vector4(1, 2, 3, 4)), Quaternion(1, 2, 3, 4));

    Engine::ScriptedRandomSource source;
    Engine::Random::SetSource(&source);
    // Queues 359 as the answer to a request for the range 0 to 360.
    source.PushRange(359, 0, 360);
    const Quaternion q = QuaternionExtension::RandomZ();
    // The scripted source lives on the stack, so it must be detached before the test returns or
    // the global pointer would dangle.
    Engine::Random::SetSource(nullptr);
    Engine::Random::ResetForTests();
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::FromAxisAngle(359.0f, {0, 0, 1})), 0.0f, 0.05f);
}

TEST(MatrixExtension, ProductMatchesTheEngineOperator) {
    const Matrix4x4 a = Matrix4x4::Compose({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
    // A perspective matrix has a last row other than (0, 0, 0, 1), so a product that assumed plain
    // affine matrices would fail here.
    const Matrix4x4 b = Matrix4x4::Perspective(60.0f, 1.5f, 0.1f, 100.0f);
    Matrix4x4 result;
    MatrixExtension::Mul(result, a, b);
    const Matrix4x4 expected = a * b;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(result.values[i], expected.values[i]) << i;
    MatrixExtension::Mul(result, Matrix4x4::Identity(), b);
    // Multiplying by ones and adding zeros does not round, so exact equality is fair for the
    // identity.
    EXPECT_EQ(result, b);
}

} // namespace
