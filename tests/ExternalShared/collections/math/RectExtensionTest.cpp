/*
 * Checks rectangle edits, overlap tests and random points on rectangles stored as a corner plus a
 * size. Edge edits have to recompute position and size together, so the expected values list all
 * four fields. The random tests replace the engine's source with a scripted one and must restore
 * it afterwards, because the source belongs to the fixture.
 */
#include "ExternalShared/collections/math/RectExtension.h"
#include "Engine/core/Random.h"

#include <gtest/gtest.h>

using Engine::Rect;
using Vexo::Extensions::RectExtension;

namespace {

// Comparing field by field makes a failure name the wrong field and allows for float rounding.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

} // namespace

TEST(RectExtensionTest, EdgeEditsMoveOneEdgeAndKeepTheOthers) {
    const Rect r(2.0f, 3.0f, 4.0f, 5.0f); // edges x 2..6, y 3..8
    struct Case {
        const char* name;
        Rect actual;
        Rect expected;
    };
    // Moving a minimum edge must also change the size: AddXMin by 1 moves x to 3 and cuts the
    // width to 3, so the right edge stays at 6. AddX and AddXY shift the position and keep the
    // size instead. Add ignores the depth 99.
    const Case cases[] = {
        {"AddXMin", RectExtension::AddXMin(r, 1.0f), Rect(3.0f, 3.0f, 3.0f, 5.0f)},
        {"AddXMax", RectExtension::AddXMax(r, 1.0f), Rect(2.0f, 3.0f, 5.0f, 5.0f)},
        {"AddYMin", RectExtension::AddYMin(r, 1.0f), Rect(2.0f, 4.0f, 4.0f, 4.0f)},
        {"AddYMax", RectExtension::AddYMax(r, -1.0f), Rect(2.0f, 3.0f, 4.0f, 4.0f)},
        {"SetXMin", RectExtension::SetXMin(r, 0.0f), Rect(0.0f, 3.0f, 6.0f, 5.0f)},
        {"SetXMax", RectExtension::SetXMax(r, 10.0f), Rect(2.0f, 3.0f, 8.0f, 5.0f)},
        {"SetYMin", RectExtension::SetYMin(r, 7.0f), Rect(2.0f, 7.0f, 4.0f, 1.0f)},
        {"SetYMax", RectExtension::SetYMax(r, 4.0f), Rect(2.0f, 3.0f, 4.0f, 1.0f)},
        {"AddXY", RectExtension::AddXY(r, 1.0f, -1.0f), Rect(3.0f, 2.0f, 4.0f, 5.0f)},
        {"Add", RectExtension::Add(r, Engine::Vector3(1.0f, 2.0f, 99.0f)), Rect(3.0f, 5.0f, 4.0f, 5.0f)},
        {"AddX", RectExtension::AddX(r, 1.5f), Rect(3.5f, 3.0f, 4.0f, 5.0f)},
        {"AddY", RectExtension::AddY(r, 1.5f), Rect(2.0f, 4.5f, 4.0f, 5.0f)},
        {"AddWidth", RectExtension::AddWidth(r, 1.0f), Rect(2.0f, 3.0f, 5.0f, 5.0f)},
        {"AddHeight", RectExtension::AddHeight(r, 1.0f), Rect(2.0f, 3.0f, 4.0f, 6.0f)},
    };
    for (const Case& c : cases) {
        // The checks fail inside ExpectRect, so the trace is what tells which row was being
        // compared.
        SCOPED_TRACE(c.name);
        ExpectRect(c.actual, c.expected);
    }
    EXPECT_FLOAT_EQ(RectExtension::GetRightSide(r), 6.0f);
    EXPECT_FLOAT_EQ(RectExtension::GetRightSide(r, 0.5f), 6.5f);
    // Only the first two insets count, (3 + 4) / 2 = 3.5. The 10 and 20 are left out.
    EXPECT_FLOAT_EQ(RectExtension::GetHorizontalAverage(Engine::Insets(3, 4, 10, 20)), 3.5f);
}

TEST(RectExtensionTest, OverlapUsesTheRealExtents) {
    struct Case {
        Rect a;
        Rect b;
        bool overlaps;
    };
    const Case cases[] = {
        {Rect(0, 0, 2, 2), Rect(1, 0, 2, 2), true},
        {Rect(0, 0, 2, 2), Rect(2, 0, 2, 2), false}, // touching is not overlapping
        {Rect(0, 0, 10, 10), Rect(6, 0, 1, 1), true},
        {Rect(0, 0, 10, 10), Rect(-5, 0, 1, 1), false},
        {Rect(0, 0, 10, 10), Rect(2, 2, 1, 1), true},   // fully inside
        {Rect(0, 0, 10, 10), Rect(2, 10, 1, 1), false}, // apart on y only
        {Rect(0, 0, 10, 10), Rect(-1, -1, 12, 12), true},
        {Rect(4, 0, -4, 2), Rect(1, 0, 1, 1), true}, // negative width spans 0..4
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectExtension::Intersect(c.a, c.b), c.overlaps)
            << c.a.x << "," << c.a.width << " vs " << c.b.x;
        // Overlap must not depend on the order of the arguments, so each pair is also tested the
        // other way round.
        EXPECT_EQ(RectExtension::Intersect(c.b, c.a), c.overlaps) << "swapped";
        EXPECT_EQ(RectExtension::isIntersect(c.a, c.b), c.overlaps);
    }
}

class RectRandomTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::SetSource(&source_); }
    // The engine keeps a pointer to source_, so it is reset before the fixture is destroyed.
    void TearDown() override { Engine::Random::ResetForTests(); }
    Engine::ScriptedRandomSource source_;
};

TEST_F(RectRandomTest, RandomPointsDrawXThenYAcrossBothEdges) {
    const Rect r(2.0f, 3.0f, 4.0f, 5.0f);
    // The first unit belongs to x: 2 + 0 * 4 = 2. The second belongs to y: 3 + 1 * 5 = 8, the far
    // edge itself.
    source_.PushUnit(0.0);
    source_.PushUnit(1.0);
    const Engine::Vector2 corner = RectExtension::RandomV2(r);
    EXPECT_FLOAT_EQ(corner.x, 2.0f);
    EXPECT_FLOAT_EQ(corner.y, 8.0f);

    source_.PushUnit(1.0);
    source_.PushUnit(0.5);
    const Engine::Vector3 p = RectExtension::RandomV3(r);
    EXPECT_FLOAT_EQ(p.x, 6.0f);
    EXPECT_FLOAT_EQ(p.y, 5.5f);
    EXPECT_EQ(p.z, 0.0f);

    // With a width of 0 the x draw has no effect on the result but is still consumed, as the empty
    // queue at the end confirms.
    source_.PushUnit(0.7);
    source_.PushUnit(0.7);
    EXPECT_FLOAT_EQ(RectExtension::RandomV3(Rect(5.0f, 1.0f, 0.0f, 1.0f)).x, 5.0f);
    EXPECT_EQ(source_.Pending(), 0u);
}
