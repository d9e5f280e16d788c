/*
 * Holds the 2D and 3D vector helpers and the two range types to results worked out by hand. The
 * arithmetic tests call static functions directly and need no setup. The default time steps are
 * checked through a fixture whose host sets the time scale and advances a frame, and the random
 * draws through a fixture that installs a scripted source. Scripted values come out in the order
 * they were queued, so the pushes in a test also fix the order in which a helper draws its
 * components.
 */
#include "Engine/HostTestSupport.h"
#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "ExternalShared/collections/geometry/Vector2Extension.h"
#include "ExternalShared/collections/geometry/Vector3Extension.h"
#include "ExternalShared/collections/geometry/VectorRanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using Engine::Vector2;
using Engine::Vector3;
using Vexo::Extensions::Vector2Extension;
using Vexo::Extensions::Vector2Range;
using Vexo::Extensions::Vector3Extension;
using Vexo::Extensions::Vector3Range;
using V2 = Vector2Extension;
using V3 = Vector3Extension;

namespace {

TEST(VectorExtension, ReturningFormsLeaveTheArgumentAndLocalFormsChangeIt) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(V3::SetX(v, 5.0f), Vector3(5.0f, 2.0f, 3.0f));
    // The result above could be right even if SetX edited its argument, so v itself is checked
    // before the in-place form runs.
    EXPECT_EQ(v, Vector3(1.0f, 2.0f, 3.0f));
    V3::SetXLocal(v, 5.0f);
    EXPECT_EQ(v, Vector3(5.0f, 2.0f, 3.0f));

    Vector2 w(1.0f, 2.0f);
    EXPECT_EQ(V2::SetX(w, 5.0f), Vector2(5.0f, 2.0f));
    EXPECT_EQ(w, Vector2(1.0f, 2.0f));
    V2::SetXLocal(w, 5.0f);
    EXPECT_EQ(w, Vector2(5.0f, 2.0f));
}

TEST(VectorExtension, PerAxisEditsTouchOnlyTheirAxis) {
    // Three different components make an edit on the wrong axis visible, and const keeps every row
    // starting from the same (2, 4, 8). Rows with a 2D operand expect z to stay 8.
    const Vector3 v(2.0f, 4.0f, 8.0f);
    const struct {
        const char* name;
        Vector3 got, expected;
    } cases[] = {
        {"SetY", V3::SetY(v, 1), {2, 1, 8}},
        {"SetZ", V3::SetZ(v, 1), {2, 4, 1}},
        {"AddX", V3::AddX(v, 1), {3, 4, 8}},
        {"AddZ", V3::AddZ(v, 1), {2, 4, 9}},
        {"MulY", V3::MulY(v, 2), {2, 8, 8}},
        {"DivZ", V3::DivZ(v, 2), {2, 4, 4}},
        {"SubX", V3::SubX(v, 1), {1, 4, 8}},
        {"SubY", V3::SubY(v, 1), {2, 3, 8}},
        {"SetXY", V3::SetXY(v, 0, 0), {0, 0, 8}},
        {"SetXY 2D", V3::SetXY(v, Vector2(1, 1)), {1, 1, 8}},
        {"Set 2D", V3::Set(v, Vector2(1, 1)), {1, 1, 8}},
        {"SetYZ", V3::SetYZ(v, 0, 0), {2, 0, 0}},
        {"SetXZ", V3::SetXZ(v, 0, 0), {0, 4, 0}},
        {"AddXY", V3::AddXY(v, 1, 1), {3, 5, 8}},
        {"Add 2D", V3::Add(v, Vector2(1, 1)), {3, 5, 8}},
        {"MulXZ", V3::MulXZ(v, 2, 3), {4, 4, 24}},
        {"Mul", V3::Mul(v, Vector3(2, 2, 2)), {4, 8, 16}},
        {"Div 2D", V3::Div(v, Vector2(2, 4)), {1, 1, 8}},
        {"Mul 2D", V3::Mul(v, Vector2(2, 2)), {4, 8, 8}},
        {"Abs", V3::Abs({-1, 2, -3}), {1, 2, 3}},
        {"Vector2 SetZ", V2::SetZ({1, 2}, 3), {1, 2, 3}},
        {"ToVector3", V2::ToVector3({1, 2}, 3), {1, 2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;

    // The three in-place steps run on one value: (2, 4, 8) becomes (3, 5, 9), then (3, 5, 7), and
    // the 2D SetLocal clears x and y to leave (0, 0, 7). SubLocal does subtract z here, unlike the
    // returning Sub in the next test.
    Vector3 local = v;
    V3::AddLocal(local, Vector3(1, 1, 1));
    V3::SubLocal(local, Vector3(0, 0, 2));
    V3::SetLocal(local, Vector2(0, 0));
    EXPECT_EQ(local, Vector3(0, 0, 7));
    // Traces as (1, 1), (1, 3), (2, 4), then a division by (2, 4) back to (1, 1). A skipped step
    // would leave a different end value.
    Vector2 flat(1, 1);
    V2::MulYLocal(flat, 3);
    V2::AddLocal(flat, 1, 1);
    V2::DivLocal(flat, Vector2(2, 4));
    EXPECT_EQ(flat, Vector2(1, 1));
}

TEST(VectorExtension, SubKeepsTheFirstDepthAndCrossIsThePlanarProduct) {
    EXPECT_EQ(V3::Sub({1, 2, 3}, {1, 1, 1}), Vector3(0, 1, 3));
    // Only x and y enter the product: 1 * 1 - 0 * 0 = 1. The depths 5 and 7 have no effect.
    EXPECT_EQ(V3::Cross({1, 0, 5}, {0, 1, 7}), 1.0f);
    // Depth does count here: 0 + 2 * 2 + 3 * 3 = 13.
    EXPECT_EQ(V3::SqrDistance({1, 2, 3}, {1, 0, 0}), 13.0f);
}

TEST(VectorExtension, RotateTurnsCounterClockwise) {
    // Angles are in degrees. The checks allow a small tolerance because the sine and cosine of a
    // right angle converted to radians are not exact in floating point.
    const Vector2 up = V2::Rotate({1, 0}, 90);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    const Vector2 back = V2::Rotate({0, 2}, -90);
    EXPECT_NEAR(back.x, 2.0f, 1e-6f);
    EXPECT_NEAR(back.y, 0.0f, 1e-6f);
}

TEST(VectorExtension, InPlaceLerpsClampAndTheReturningLerpDoesNot) {
    const Vector3 from(0, 0, 0), to(1, 2, 3);
    Vector3 moved = from;
    // A fraction of 2 is cut to 1 and stops at the target, while the returning Lerp below carries
    // on to twice the distance, (2, 4, 6).
    V3::LerpLocal(moved, to, 2.0f);
    EXPECT_EQ(moved, to);
    EXPECT_EQ(V3::Lerp(from, to, 2.0f), Vector3(2, 4, 6));
    // The nines show that LerpInto overwrites its destination and takes nothing from it. The
    // fraction -1 is raised to 0, which gives the start point.
    Vector3 field(9, 9, 9);
    V3::LerpInto(field, from, to, -1.0f);
    EXPECT_EQ(field, from);
    // With a 2D target the depth is not interpolated, so z stays 5 while x and y go halfway to 2.
    Vector3 flat(0, 0, 5);
    V3::LerpLocal(flat, Vector2(2, 2), 0.5f);
    EXPECT_EQ(flat, Vector3(1, 1, 5));

    Vector2 two(0, 0);
    V2::LerpLocal(two, {4, 4}, 3.0f);
    EXPECT_EQ(two, Vector2(4, 4));
    V2::LerpInto(two, {0, 0}, {4, 4}, 0.25f);
    EXPECT_EQ(two, Vector2(1, 1));
    // Mixing a 3D start with a 2D end drops the depth 7, and the fraction 2 is still not clamped.
    EXPECT_EQ(V2::Lerp(Vector3(0, 0, 7), Vector2(2, 2), 2.0f), Vector2(4, 4));

    // At 0.5 the smoothing curve gives 3 * 0.25 - 2 * 0.125 = 0.5, the same as a straight line.
    // The next check shows that the fraction 7 is clamped to 1.
    EXPECT_EQ(V3::SmoothStep(from, Vector3(2, 2, 2), 0.5f), Vector3(1, 1, 1));
    EXPECT_EQ(V3::SmoothStep(from, Vector3(2, 2, 2), 7.0f), Vector3(2, 2, 2));
}

TEST(VectorExtension, CompressRoundsHalvesToEven) {
    // Components are scaled, rounded and scaled back: 0.25 * 2 = 0.5 goes to 0, 0.75 * 2 = 1.5
    // goes to 2 and returns as 1, and 1.3 * 2 = 2.6 goes to 3 and returns as 1.5.
    EXPECT_EQ(V3::Compress({0.25f, 0.75f, 1.3f}, 2.0f), Vector3(0.0f, 1.0f, 1.5f));
    // Without a factor the result keeps three decimals: 1.5 thousandths go to 2, and -2.5
    // thousandths to -2.
    EXPECT_EQ(V3::Compress({0.0015f, -0.0025f, 2.0f}), Vector3(0.002f, -0.002f, 2.0f));
}

TEST(VectorExtension, SmoothDampLandsOnTheTargetInsteadOfPassingIt) {
    // The velocity is both read and written by the call. Starting at 100 it would carry the value
    // far past 1 within 0.1 seconds, so the result must snap to the target and the velocity must
    // drop to zero.
    Vector3 velocity(100, 0, 0);
    const Vector3 passed = V3::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.1f, Engine::Math::Infinity, 0.1f);
    EXPECT_EQ(passed, Vector3(1, 0, 0));
    EXPECT_EQ(velocity, Vector3(0, 0, 0));

    Vector2 still;
    Vector2 current(3, 4);
    V2::SmoothDampLocal(current, {10, 10}, still, 0.3f, 0.0f, 0.02f);
    EXPECT_EQ(current, Vector2(3, 4)) << "a maximum speed of 0 keeps it where it is";

    // An ordinary step from rest must end strictly between start and target and leave a positive
    // velocity for the next call.
    Vector3 v;
    Vector3 approach(0, 0, 0);
    V3::SmoothDampLocal(approach, {1, 0, 0}, v, 0.5f, Engine::Math::Infinity, 0.02f);
    EXPECT_GT(approach.x, 0.0f);
    EXPECT_LT(approach.x, 1.0f);
    EXPECT_GT(v.x, 0.0f);
}

class VectorExtensionTime : public HostTests::HostTest {};

TEST_F(VectorExtensionTime, DefaultDeltasAreTheScaledAndUnscaledFrameTimes) {
    // A time scale of 0 makes the scaled delta of the next step zero while the unscaled one stays
    // positive. This separates the two defaults: the scaled forms must not move, and the unscaled
    // one must.
    host->SetTimeScale(0.0f);
    host->Step(0.25f);
    // Two velocities are used because the calls write to them, and the second check should start
    // from rest.
    Vector3 velocity, unscaledVelocity;
    EXPECT_EQ(V3::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.5f), Vector3(0, 0, 0));
    EXPECT_GT(V3::SmoothDampUnscaled({0, 0, 0}, {1, 0, 0}, unscaledVelocity, 0.5f).x, 0.0f);
    Vector2 v2;
    EXPECT_EQ(V2::SmoothDamp({0, 0}, {1, 0}, v2, 0.5f), Vector2(0, 0));
}

class VectorRandom : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::SetSource(&source); }
    void TearDown() override {
        // A leftover value means that a helper drew fewer numbers than the test queued. The source
        // is then detached, since the engine holds a pointer to a member that dies with the
        // fixture.
        EXPECT_EQ(source.Pending(), 0u);
        Engine::Random::SetSource(nullptr);
        Engine::Random::ResetForTests();
    }
    Engine::ScriptedRandomSource source;
};

TEST_F(VectorRandom, DrawsGoXFirstAndCoverBothEnds) {
    source.PushUnit(0.0);
    source.PushUnit(1.0);
    // The arguments are the x bounds followed by the y bounds. Unit 0 gives x = 1 and unit 1 gives
    // y = 20, so both ends can be reached.
    EXPECT_EQ(V2::Random(1, 2, 10, 20), Vector2(1, 20));
    source.PushUnit(0.5);
    // A single Vector2 is read as a minimum and a maximum: 2 + 0.5 * (4 - 2) = 3.
    EXPECT_EQ(V2::Random(Vector2(2, 4)), 3.0f);
    source.PushUnit(1.0);
    source.PushUnit(0.5);
    source.PushUnit(0.0);
    // The components act as upper limits with 0 as the lower one: 1 * 2, 0.5 * 4 and 0 * 8.
    EXPECT_EQ(V3::Random({2, 4, 8}), Vector3(2, 2, 0));
}

TEST_F(VectorRandom, RangesClampOnlyWhenEnabledAndAlwaysDraw) {
    Vector2Range range;
    range.Min = {0, 0};
    range.Max = {1, 1};
    EXPECT_EQ(range.Clamp({5, -5}), Vector2(5, -5));
    range.Enabled = true;
    EXPECT_EQ(range.Clamp({5, -5}), Vector2(1, 0));
    // Enabled governs Clamp alone. GetRandom must still draw inside the bounds while it is off.
    range.Enabled = false;
    source.PushUnit(1.0);
    source.PushUnit(0.0);
    EXPECT_EQ(range.GetRandom(), Vector2(1, 0));

    // Building a range from two corners leaves it disabled, yet three draws of 0.5 give the
    // middle, 1 + 0.5 * 2 = 2, on the three axes.
    const Vector3Range box({1, 1, 1}, {3, 3, 3});
    EXPECT_FALSE(box.Enabled);
    source.PushUnit(0.5);
    source.PushUnit(0.5);
    source.PushUnit(0.5);
    EXPECT_EQ(box.GetRandom(), Vector3(2, 2, 2));
}

TEST(VectorExtension, ConversionsKeepOrderAndDropOrZeroTheDepth) {
    const std::vector<Vector3> deep{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(V3::ToVector2List(deep), (std::vector<Vector2>{{1, 2}, {4, 5}}));
    EXPECT_EQ(V3::ToVector2Array(deep), (std::vector<Vector2>{{1, 2}, {4, 5}}));
    const std::vector<Vector2> flat{{1, 2}, {3, 4}};
    EXPECT_EQ(V3::ToVector3List(flat), (std::vector<Vector3>{{1, 2, 0}, {3, 4, 0}}));
    EXPECT_EQ(V2::ToVector3Array(flat), (std::vector<Vector3>{{1, 2, 0}, {3, 4, 0}}));
    // An empty input gives an empty result and no error.
    EXPECT_TRUE(V3::ToVector2List({}).empty());
    EXPECT_EQ(V2::down, Vector2(0, -1));
    EXPECT_EQ(V2::left, Vector2(-1, 0));
}

} // namespace
