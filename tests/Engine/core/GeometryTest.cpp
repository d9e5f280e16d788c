/*
 * Checks rectangles, insets, boxes, planes, rays and colours against values small enough to work
 * out by hand. Expected values are mostly compared with EXPECT_EQ, and a tolerance is used where a
 * square root or a normalised direction enters. Several tests also fix what a function leaves in
 * its output argument after a miss, and which edges count as inside, since these conventions
 * differ between the types.
 */
#include "CoreMathExpect.h"
#include "Engine/core/Bounds.h"
#include "Engine/core/Color.h"
#include "Engine/core/Color32.h"
#include "Engine/core/Plane.h"
#include "Engine/core/Ray.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Insets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using CoreMathTest::Near;

namespace {

TEST(RectTest, MinimumCornerAndDerivedEdges) {
    // FromMinMax takes two corners, while the constructor takes a corner and a size: 6 - 2 gives
    // width 4 and 8 - 3 gives height 5.
    Rect r = Rect::FromMinMax(2, 3, 6, 8);
    EXPECT_EQ(r, Rect(2, 3, 4, 5));
    EXPECT_EQ(r.XMax(), 6.0f);
    EXPECT_EQ(r.YMax(), 8.0f);
    EXPECT_EQ(r.Center(), Vector2(4, 5.5f));
    EXPECT_EQ(r.Size(), Vector2(4, 5));
    EXPECT_EQ(r.Position(), Vector2(2, 3));
    // Moving one edge keeps the opposite one in place. The right edge stays at 6, so the width
    // shrinks from 4 to 3.
    r.SetXMin(3);
    EXPECT_EQ(r, Rect(3, 3, 3, 5));
    // Now the left edge stays at 3 and the width becomes 10 - 3 = 7.
    r.SetXMax(10);
    EXPECT_EQ(r, Rect(3, 3, 7, 5));
}

TEST(RectTest, ContainsIncludesMinimumEdgesOnly) {
    Rect r(0, 0, 2, 2);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{1, 1}, true}, {{2, 1}, false}, {{1, 2}, false}, {{-0.001f, 1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A negative width is not flipped into a positive one, so a point between the two edges is
    // still outside.
    EXPECT_FALSE(Rect(0, 0, -2, 2).Contains(Vector2(-1, 1)));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    Rect a(0, 0, 2, 2);
    EXPECT_TRUE(a.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_TRUE(a.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));
    // Rects that only share the edge x = 2 do not overlap, unlike boxes, where touching faces
    // intersect.
    EXPECT_FALSE(a.Overlaps(Rect(2, 0, 2, 2)));
    EXPECT_FALSE(a.Overlaps(Rect(0, -2, 2, 2)));
    EXPECT_FALSE(a.Overlaps(Rect(5, 5, 1, 1)));
}

TEST(InsetsTest, SumsAndGrowsOrShrinksARect) {
    Insets o(1, 2, 3, 4);
    EXPECT_EQ(o.Horizontal(), 3);
    EXPECT_EQ(o.Vertical(), 7);
    Rect r(10, 10, 20, 20);
    // The first two values widen x and the last two y. The minimum corner moves by the first and
    // the fourth: 10 - 1 = 9 and 10 - 4 = 6. The size grows by the sums 3 and 7.
    EXPECT_EQ(o.Add(r), Rect(9, 6, 23, 27));
    EXPECT_EQ(o.Remove(o.Add(r)), r);
}

TEST(BoundsTest, CentreExtentsAndCorners) {
    // The constructor takes the centre and the full size, while the extents field stores half of
    // that size.
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));
    // The centre is the midpoint, (-1 + 3) / 2 = 1 on x, and the extent is half the span, 4 / 2 =
    // 2.
    b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_EQ(b.extents, Vector3(2, 1, 1));
}

TEST(BoundsTest, ContainsIncludeIntersectsAndClosestPoint) {
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    b.Include(Vector3(3, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    // The added box spans 4 to 6 on y, so the maximum rises to 6 while x keeps the 3 from the
    // point before.
    b.Include(Bounds(Vector3(0, 5, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.Max(), Vector3(3, 6, 1));

    Bounds unit(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(unit.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)))); // touching faces
    EXPECT_FALSE(unit.Intersects(Bounds(Vector3(2.5f, 0, 0), Vector3(2, 2, 2))));
    // The coordinates are clamped one by one: 5 becomes 1, 0.5 stays and -3 becomes -1. A point
    // already inside comes back unchanged.
    EXPECT_EQ(unit.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
    EXPECT_EQ(unit.ClosestPoint(Vector3(0.5f, 0.5f, 0.5f)), Vector3(0.5f, 0.5f, 0.5f));
}

TEST(BoundsTest, IntersectRay) {
    Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2));
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // The box spans 9 to 11 on z, so the ray from 0 enters after 9 units and the one from 20 also
    // after 9. An origin inside the box counts as a hit at distance zero.
    const Case cases[] = {
        {"straight on", Ray(Vector3::Zero(), Vector3::Forward()), true, 9.0f},
        {"pointing away", Ray(Vector3::Zero(), Vector3::Back()), false, 0.0f},
        {"origin inside", Ray(Vector3(0, 0, 10), Vector3::Right()), true, 0.0f},
        {"parallel outside a slab", Ray(Vector3(0, 5, 0), Vector3::Forward()), false, 0.0f},
        {"passing beside", Ray(Vector3::Zero(), Vector3(1, 0, 1)), false, 0.0f},
        {"from behind", Ray(Vector3(0, 0, 20), Vector3::Back()), true, 9.0f},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the distance is written even on a miss, where it must become
        // 0.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.name;
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
    }
}

TEST(PlaneTest, SignedDistanceSideAndClosestPoint) {
    // The arguments are a normal of any length and a point on the plane. The stored distance is
    // minus the dot of the unit normal and that point, so a plane at height 3 stores -3.
    Plane p(Vector3(0, 2, 0), Vector3(0, 3, 0));
    EXPECT_EQ(p.normal, Vector3::Up());
    EXPECT_EQ(p.distance, -3.0f);
    EXPECT_FLOAT_EQ(p.SignedDistance(Vector3(5, 5, 5)), 2.0f);
    EXPECT_FLOAT_EQ(p.SignedDistance(Vector3(0, 1, 0)), -2.0f);
    EXPECT_TRUE(p.OnPositiveSide(Vector3(0, 4, 0)));
    EXPECT_FALSE(p.OnPositiveSide(Vector3(0, 2, 0)));
    EXPECT_EQ(p.ClosestPoint(Vector3(1, 7, 2)), Vector3(1, 3, 2));
    // The order of the points decides the facing: z crossed with x gives up. Swapping the last two
    // would turn the normal down.
    Plane through(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(through.normal, Vector3::Up()));
}

TEST(PlaneTest, Raycast) {
    Plane ground(Vector3::Up(), Vector3::Zero());
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 4, 0), Vector3(0, -1, 1)), enter));
    // The ray's direction is normalised, so it drops 1 / sqrt(2) per unit and needs 4 * sqrt(2)
    // units to fall 4.
    EXPECT_NEAR(enter, 4.0f * std::sqrt(2.0f), 1e-5f);
    // A ray parallel to the plane is a miss and resets the distance to 0.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 4, 0), Vector3::Right()), enter));
    EXPECT_EQ(enter, 0.0f);
    // The plane behind the origin: a miss, with the (negative) distance reported.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 4, 0), Vector3::Up()), enter));
    EXPECT_FLOAT_EQ(enter, -4.0f);
}

TEST(RayTest, DirectionIsNormalised) {
    Ray r(Vector3(1, 1, 1), Vector3(0, 0, 5));
    EXPECT_EQ(r.direction, Vector3::Forward());
    EXPECT_EQ(r.PointAt(2), Vector3(1, 1, 3));
    Ray2D r2(Vector2(0, 0), Vector2(3, 4));
    EXPECT_TRUE(Near(r2.PointAt(5), Vector2(3, 4)));
}

TEST(ColorTest, ToColor32ClampsThenRounds) {
    struct Case {
        float value;
        uint8_t byte;
    };
    // The value is clamped, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, while 0.499
    // gives 127.2 and so 127. NaN has to map to 0 explicitly, because converting it to an integer
    // is undefined in C++.
    const Case cases[] = {{0.0f, 0},
                          {1.0f, 255},
                          {-0.5f, 0},
                          {1.5f, 255},
                          {0.5f, 128},
                          {0.2f, 51},
                          {0.499f, 127},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 255}};
    for (const Case& c : cases) {
        Color32 c32 = ToColor32(Color(c.value, 0, 0, 1));
        EXPECT_EQ(c32.r, c.byte) << c.value;
        EXPECT_EQ(c32.a, 255);
    }
}

TEST(ColorTest, EveryByteSurvivesTheRoundTrip) {
    for (int v = 0; v < 256; ++v) {
        // Red and green both run through all 256 values, in opposite directions, so swapped
        // channels would show up too.
        Color32 c(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), 7);
        EXPECT_EQ(ToColor32(ToColor(c)), c) << v;
    }
    EXPECT_EQ(ToColor(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
}

TEST(ColorTest, LerpAndArithmetic) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Unbounded colours may leave the range 0 to 1, and nothing is clamped until the conversion to
    // bytes.
    EXPECT_EQ(Color::LerpUnbounded(Color::Clear(), Color(1, 1, 1, 1), -1.0f), Color(-1, -1, -1, -1));
    EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1), Color(0.25f, 0.5f, 0, 1));
    EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 1));
    EXPECT_EQ(Color(), Color::Clear());
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
              Color32(128, 128, 128, 128));
    // Bytes cannot hold 200 * 2 = 400, so even the unbounded form stops at 255.
    EXPECT_EQ(Color32::LerpUnbounded(Color32(0, 0, 0, 0), Color32(200, 200, 200, 200), 2.0f),
              Color32(255, 255, 255, 255));
}

} // namespace
