/*
 * Pins down the conventions of Matrix4x4: column-major storage, translation in the last column,
 * and products whose right factor acts first. The tests build matrices with the static factories,
 * send points through them, and compare the results with vector and quaternion arithmetic or with
 * values worked out by hand. Exact equality serves results expected without rounding, and a
 * tolerance serves the rest.
 */
#include "CoreMathExpect.h"
#include "Engine/core/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using CoreMathTest::Near;

namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
    // The index in the failure text is the storage index, so element 12 means row 0, column 3.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.values[i] - b.values[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << a.values[i] << " vs " << b.values[i];
    return ::testing::AssertionSuccess();
}

TEST(MatrixTest, StorageIsColumnMajorWithRowColumnAccess) {
    // Column 3 starts at 3 * 4 = 12, so the x offset 7 is m(0, 3), values[12] and the last entry
    // of row 0.
    Matrix4x4 t = Matrix4x4::Translate(Vector3(7, 8, 9));
    EXPECT_EQ(t.m(0, 3), 7.0f);
    EXPECT_EQ(t.values[12], 7.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 7));
    Matrix4x4 m;
    m.Set(1, 2, 5.0f);
    EXPECT_EQ(m.values[2 * 4 + 1], 5.0f);
    EXPECT_EQ(m.Transpose().m(2, 1), 5.0f);
    m.SetRow(3, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetRow(3), Vector4(1, 2, 3, 4));
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
    // A default-constructed matrix is zero, not identity.
    EXPECT_EQ(Matrix4x4(), Matrix4x4::Zero());
    EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
}

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates) {
    Vector3 position(1, 2, 3);
    Quaternion rotation = Quaternion::Euler(20, 40, 60);
    // The scale differs per axis, so scaling after the rotation would give another point. Here p
    // becomes (2, -3, 2) before it is rotated and moved.
    Vector3 scale(2, 3, 0.5f);
    Matrix4x4 trs = Matrix4x4::Compose(position, rotation, scale);
    Vector3 p(1, -1, 4);
    Vector3 expected = position + rotation * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(trs.MapPointAffine(p), expected));
    EXPECT_TRUE(Near(trs.MapPoint(p), expected));
    // A vector is scaled and rotated but not translated, so position is left out.
    EXPECT_TRUE(Near(trs.MapVector(p), rotation * Vector3::Scale(scale, p)));
    Matrix4x4 composed =
        Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(NearMatrix(composed, trs));
}

TEST(MatrixTest, ProductAppliesTheRightFactorFirst) {
    Matrix4x4 a = Matrix4x4::Compose(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0), Vector3::One());
    // Both factors move the point, so the order shows: b takes (1, 2, 3) to (2, 4, 11), then a
    // turns it to (11, 4, -2) and shifts it to (12, 4, -2).
    Matrix4x4 b = Matrix4x4::Compose(Vector3(0, 0, 5), Quaternion::Identity(), Vector3(2, 2, 2));
    Vector3 p(1, 2, 3);
    EXPECT_TRUE(Near((a * b).MapPoint(p), a.MapPoint(b.MapPoint(p))));
    EXPECT_EQ(Matrix4x4::Identity() * a, a);
    EXPECT_EQ(a * Vector4(p, 1.0f), Vector4(a.MapPointAffine(p), 1.0f));
}

TEST(MatrixTest, InverseUndoesAndSingularGivesZero) {
    Matrix4x4 trs = Matrix4x4::Compose(Vector3(4, -2, 9), Quaternion::Euler(33, -71, 12), Vector3(2, 0.5f, 3));
    EXPECT_TRUE(NearMatrix(trs.Inverse() * trs, Matrix4x4::Identity()));
    EXPECT_TRUE(
        Near(trs.Inverse().MapPoint(trs.MapPoint(Vector3(1, 2, 3))), Vector3(1, 2, 3), 1e-4f));
    EXPECT_EQ(Matrix4x4::Identity().Inverse(), Matrix4x4::Identity());
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).Determinant(), 24.0f);

    // A zero scale on one axis makes the determinant 0. The answer is then the zero matrix, not
    // infinities.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).Inverse(), Matrix4x4::Zero());
    EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
    // A NaN determinant compares unequal to zero, so a plain test against 0 would let it through.
    // The result must still be the zero matrix.
    Matrix4x4 nanMatrix = Matrix4x4::Identity();
    nanMatrix.Set(0, 0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nanMatrix.Inverse(), Matrix4x4::Zero());
}

TEST(MatrixTest, ProjectionsMapTheViewVolumeToClipSpace) {
    // The view looks down -z: near distance 1 is z = -1 and maps to -1, far distance 11 is z = -11
    // and maps to +1.
    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(ortho.MapPoint(Vector3(-4, -2, -1)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(ortho.MapPoint(Vector3(4, 2, -11)), Vector3(1, 1, 1)));

    // 90 degrees vertical field of view, aspect 2: at depth d the view spans +-d up and +-2d across.
    Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 100);
    EXPECT_TRUE(Near(perspective.MapPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1)));
    EXPECT_TRUE(Near(perspective.MapPoint(Vector3(0, 0, -100)), Vector3(0, 0, 1), 1e-4f));
    // At depth 10 the corner is (20, 10), which maps to (1, 1). The expected z comes from a point
    // on the axis, because depth after the divide depends on z alone.
    EXPECT_TRUE(Near(perspective.MapPoint(Vector3(20, 10, -10)),
                     Vector3(1, 1, perspective.MapPoint(Vector3(0, 0, -10)).z)));
    // Without the divide, the point is only affinely mapped.
    EXPECT_FALSE(Near(perspective.MapPointAffine(Vector3(20, 10, -10)), Vector3(1, 1, 0), 0.5f));
}

} // namespace
