/*
 * Places boxes at known spots, fires paired ray probes past them and checks which hit is reported,
 * then tests a radial push on 2D bodies. Priority probes choose by order of direction, closest
 * probes by distance. With two start points the priority form merges two hits into one point that
 * need not lie on either collider. The physics scene supplies the worlds, whose trigger setting
 * the priority probes change only for the length of a call.
 */
#include "ExternalShared/collections/geometry/RaycastHelpers.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/physics/PhysicsScene.h"
#include "ExternalShared/collections/geometry/Rigidbody2DExtension.h"

#include <cmath>

using namespace Engine;

namespace {

constexpr int kAll = PhysicsWorld2D::kAllLayers;
const Vector2 kDown(0.0f, -1.0f);
const Vector2 kUp(0.0f, 1.0f);

class RaycastHelpers : public PhysicsTests::PhysicsScene {};

TEST_F(RaycastHelpers, OnePointPrefersTheFirstDirection) {
    Box("floor", {0.0f, -2.0f}, {4.0f, 1.0f});
    Box("ceiling", {0.0f, 2.0f}, {4.0f, 1.0f});
    Box("high", {5.0f, 2.0f}, {1.0f, 1.0f});

    // The start depth of 9 is dropped for the 2D ray. The final flag says whether triggers count
    // as hits.
    const auto both = Raycast2DHelper::RaycastPriority({0.0f, 0.0f, 9.0f}, 10.0f, kAll, true);
    EXPECT_EQ(both.Hit.collider->Name(), "floor") << "down comes first by default";
    EXPECT_TRUE(both.FirstHit);
    EXPECT_TRUE(both.DidHit);
    // The floor is centred at -2 and 1 high, so its top is at -1.5.
    EXPECT_EQ(both.Hit.point, Vector2(0.0f, -1.5f));

    const auto second = Raycast2DHelper::RaycastPriority({5.0f, 0.0f, 0.0f}, kDown, kUp, 10.0f, kAll, true);
    EXPECT_EQ(second.Hit.collider->Name(), "high");
    // DidHit says that something was found, FirstHit only that the first direction found it. Both
    // are needed to tell a second-direction hit from a miss.
    EXPECT_FALSE(second.FirstHit);
    EXPECT_TRUE(second.DidHit);

    const auto none = Raycast2DHelper::RaycastPriority({20.0f, 0.0f, 0.0f}, kDown, kUp, 10.0f, kAll, true);
    EXPECT_FALSE(none.DidHit);
    EXPECT_FALSE(none.FirstHit);
    EXPECT_FALSE(none.Hit);
    // The mask admits layer 5 alone, and none of these boxes is on it.
    EXPECT_EQ(Raycast2DHelper::RaycastPriority({0.0f, 0.0f, 0.0f}, kDown, kUp, 10.0f, 1 << 5, true).DidHit,
              false);
}

TEST_F(RaycastHelpers, PriorityProbesUseTheirOwnTriggerSettingAndRestoreTheWorlds) {
    // The trigger's top at -0.75 lies above the floor's top at -2.5, so the trigger setting alone
    // decides which one is reported.
    Box("zone", {0.0f, -1.0f}, {4.0f, 0.5f}, 0, true);
    Box("floor", {0.0f, -3.0f}, {4.0f, 1.0f});
    // Running with both world settings shows that the argument overrides the world and that the
    // earlier value is put back, not a fixed one.
    for (bool worldSetting : {true, false}) {
        PhysicsWorld2D::SetRaysHitTriggers(worldSetting);
        const auto skipping = Raycast2DHelper::RaycastPriority({0.0f, 0.0f, 0.0f}, 10.0f, kAll, false);
        EXPECT_EQ(skipping.Hit.collider->Name(), "floor");
        EXPECT_EQ(PhysicsWorld2D::RaysHitTriggers(), worldSetting);
        const auto hitting = Raycast2DHelper::RaycastPriority({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kDown,
                                                              kUp, 10.0f, kAll, true, false);
        EXPECT_EQ(hitting.Hit.collider->Name(), "zone");
        EXPECT_EQ(PhysicsWorld2D::RaysHitTriggers(), worldSetting);
    }
}

TEST_F(RaycastHelpers, TwoPointsMeetHalfwayOrAtTheLowerPoint) {
    Box("left", {0.0f, -0.5f}, {1.0f, 1.0f});
    Box("right", {2.0f, -1.5f}, {1.0f, 1.0f});
    const Vector3 a(0.0f, 1.0f, 0.0f), b(2.0f, 1.0f, 0.0f);
    // The tops are at 0 and -1, so the halfway point is (1, -0.5). The collider is the one below
    // the first start point, although the merged point lies beside it.
    const auto mid = Raycast2DHelper::RaycastPriority(a, b, kDown, kUp, 10.0f, kAll, true, false);
    EXPECT_TRUE(mid.DidHit);
    EXPECT_FALSE(mid.FirstHit);
    EXPECT_EQ(mid.Hit.collider->Name(), "left");
    EXPECT_EQ(mid.Hit.point, Vector2(1.0f, -0.5f));
    // The last flag keeps the halfway x but takes the lower of the two heights, -1 instead of
    // -0.5.
    const auto low = Raycast2DHelper::RaycastPriority(a, b, kDown, kUp, 10.0f, kAll, true, true);
    EXPECT_EQ(low.Hit.point, Vector2(1.0f, -1.0f));
}

TEST_F(RaycastHelpers, TwoPointsTakeTheFirstPairThatHitsThenTheFirstSingleHit) {
    // A sees a floor and a ceiling, B only a ceiling, C nothing.
    Box("floorA", {0.0f, -2.0f}, {1.0f, 1.0f});
    Box("ceilingA", {0.0f, 2.0f}, {1.0f, 1.0f});
    Box("ceilingB", {5.0f, 3.0f}, {1.0f, 1.0f});
    const Vector3 a(0.0f, 0.0f, 0.0f), b(5.0f, 0.0f, 0.0f), c(10.0f, 0.0f, 0.0f);
    // In the names the letter is the start point and the digit the direction. In the first row B
    // finds nothing below, so A's floor at -1.5 pairs with B's ceiling at 2.5, giving (2.5, 0.5).
    // A's ceiling would pair as well, but that combination comes later. A point without a partner
    // keeps its own unmerged hit.
    const struct {
        const char* name;
        Vector3 first, second;
        const char* collider;
        Vector2 point;
        bool didHit;
    } cases[] = {
        {"A1 with B2", a, b, "floorA", {2.5f, 0.5f}, true},
        {"A2 with B2", c, b, "ceilingB", {5.0f, 2.5f}, true}, // C has nothing: B2 alone
        {"single A1", a, c, "floorA", {0.0f, -1.5f}, true},
        {"nothing", c, c, nullptr, {0.0f, 0.0f}, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const auto info =
            Raycast2DHelper::RaycastPriority(t.first, t.second, kDown, kUp, 10.0f, kAll, true, false);
        EXPECT_EQ(info.DidHit, t.didHit);
        EXPECT_FALSE(info.FirstHit);
        // A null collider name marks the row that must miss. It has to leave the loop here, before
        // the empty hit's collider is used.
        if (t.collider == nullptr) {
            EXPECT_FALSE(info.Hit);
            continue;
        }
        EXPECT_EQ(info.Hit.collider->Name(), t.collider);
        EXPECT_EQ(info.Hit.point, t.point);
    }
}

TEST_F(RaycastHelpers, ClosestProbesFromOneUnitAboveAndTiesGoToTheSecond) {
    // The boxes span y from 0.75 to 1.25, so a ray from y = 0 would pass beneath them. Only an
    // origin raised by 1 can hit.
    Box("right", {3.0f, 1.0f}, {1.0f, 0.5f});
    Box("left", {-5.0f, 1.0f}, {1.0f, 0.5f});
    Box("farRight", {30.0f, 1.0f}, {1.0f, 0.5f});
    const Vector2 r(1.0f, 0.0f), l(-1.0f, 0.0f);
    const auto nearer = Raycast2DHelper::RaycastClosest({0.0f, 0.0f, 0.0f}, r, l, 10.0f, kAll);
    EXPECT_EQ(nearer.Hit.collider->Name(), "right");
    EXPECT_TRUE(nearer.FirstHit);
    EXPECT_TRUE(nearer.DidHit);
    EXPECT_EQ(nearer.Hit.point, Vector2(2.5f, 1.0f)) << "from (0, 1), not (0, 0)";
    // With the directions swapped the same box wins: 2.5 to the right against 4.5 to the left.
    EXPECT_EQ(Raycast2DHelper::RaycastClosest({0.0f, 0.0f, 0.0f}, l, r, 10.0f, kAll).Hit.collider->Name(),
              "right");
    EXPECT_FALSE(Raycast2DHelper::RaycastClosest({0.0f, 3.0f, 0.0f}, r, l, 10.0f, kAll).DidHit);

    // From x = 20 the box on the right starts 9.5 away, while the nearest one on the left is 16.5
    // away and out of the reach of 12.
    const auto onlySecond = Raycast2DHelper::RaycastClosest({20.0f, 0.0f, 0.0f}, l, r, 12.0f, kAll);
    EXPECT_EQ(onlySecond.Hit.collider->Name(), "farRight");
    EXPECT_FALSE(onlySecond.FirstHit);

    // Its near face is at -2.5, the same distance as the box on the right, so the order of the
    // probes decides.
    Box("twin", {-3.0f, 1.0f}, {1.0f, 0.5f});
    EXPECT_EQ(Raycast2DHelper::RaycastClosest({0.0f, 0.0f, 0.0f}, l, r, 10.0f, kAll).Hit.collider->Name(),
              "right");
}

TEST_F(RaycastHelpers, ClosestOfTwo3DProbes) {
    auto button = [](const char* name, Vector3 at) {
        SceneObject* object = SceneObject::Create(name);
        object->GetTransform().SetPosition(at);
        return object->AddComponent<BoxShape3D>();
    };
    button("front", {0.0f, 0.0f, 5.0f});
    button("back", {0.0f, 0.0f, -3.0f});
    const Vector3 forward(0.0f, 0.0f, 1.0f), back(0.0f, 0.0f, -1.0f);
    const auto info = RaycastHelper::RaycastClosest({}, forward, back, 100.0f, kAll);
    // The near faces are 4.5 ahead and 2.5 behind.
    EXPECT_EQ(info.Hit.collider->Name(), "back");
    EXPECT_TRUE(info.FirstHit);
    EXPECT_TRUE(info.DidHit);
    EXPECT_EQ(info.ToString(), "Didhit: True it was the first? True Info: back (0.0, 0.0, -2.5)");
    const auto miss =
        RaycastHelper::RaycastClosest({}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 100.0f, kAll);
    EXPECT_FALSE(miss.DidHit);
    EXPECT_FALSE(miss.FirstHit);
    // Placed at height 10 so that the two earlier boxes cannot interfere. Both near faces are 3.5
    // away.
    button("east", {4.0f, 10.0f, 0.0f});
    button("west", {-4.0f, 10.0f, 0.0f});
    EXPECT_EQ(RaycastHelper::RaycastClosest({0.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
                                            100.0f, kAll)
                  .Hit.collider->Name(),
              "west")
        << "a tie goes to the second probe";
}

TEST_F(RaycastHelpers, InfoTextsNameTheColliderOrNone) {
    BoxShape2D* floor = Box("floor", {0.0f, -2.0f}, {4.0f, 1.0f});
    const auto info = Raycast2DHelper::RaycastPriority({0.5f, 0.0f, 0.0f}, 10.0f, kAll, true);
    EXPECT_EQ(info.ToString(), "Didhit: True it was the first? True Info: floor (0.5, -1.5)");
    EXPECT_EQ(Raycast2DHelper::Raycast2DInfo{}.ToString(),
              "Didhit: False it was the first? False Info: none (0.0, 0.0)");
    // Removes the floor at once while the stored result still refers to it. The text must notice
    // this and print none, yet keep the point, which is a plain value.
    DestroyNow(&floor->Owner());
    EXPECT_EQ(info.ToString(), "Didhit: True it was the first? True Info: none (0.5, -1.5)");
    EXPECT_EQ(RaycastHelper::RaycastInfo{}.ToString(),
              "Didhit: False it was the first? False Info: none (0.0, 0.0, 0.0)");
}

TEST_F(RaycastHelpers, ExplosionsPushWithALinearFalloffThatStopsAtTheRadius) {
    // The push is strength * (1 - distance / radius): 250 * (1 - 2.5 / 5) = 125. In the last row
    // depth counts towards the distance of 9.34 and towards the direction, but only x and y are
    // pushed, which leaves about 54.4. A distance of zero or a radius that is not positive must
    // give 0, not a division by zero.
    const struct {
        const char* name;
        Vector3 target;
        float radius;
        float expected; // force along x
    } cases[] = {
        {"half way", {2.5f, 0.0f, 0.0f}, 5.0f, 125.0f},
        {"on the other side", {-2.5f, 0.0f, 0.0f}, 5.0f, -125.0f},
        {"at the radius", {5.0f, 0.0f, 0.0f}, 5.0f, 0.0f},
        {"beyond the radius", {10.0f, 0.0f, 0.0f}, 5.0f, 0.0f},
        {"at the centre", {0.0f, 0.0f, 0.0f}, 5.0f, 0.0f},
        {"no radius", {2.5f, 0.0f, 0.0f}, 0.0f, 0.0f},
        {"negative radius", {2.5f, 0.0f, 0.0f}, -5.0f, 0.0f},
        {"depth dropped",
         {2.5f, 0.0f, 9.0f},
         50.0f,
         250.0f * (1.0f - std::sqrt(87.25f) / 50.0f) * 2.5f / std::sqrt(87.25f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body stands far from the target passed in, so the expected values hold only if the
        // force is computed from the argument.
        Body2D* body = Crate(c.name, {100.0f, 100.0f});
        Rigidbody2DExtension::AddExplosionForce(*body, c.target, 250.0f, {0.0f, 0.0f, 0.0f}, c.radius);
        // No step has run yet, so the force can still be read before it turns into velocity.
        EXPECT_NEAR(body->PendingForce().x, c.expected, 1e-3f);
        EXPECT_EQ(body->PendingForce().y, 0.0f);
        DestroyNow(&body->Owner());
    }
}

TEST_F(RaycastHelpers, AnExplosionAtTheBodysOwnPlaceMovesIt) {
    // Without gravity the explosion is the sole cause of any movement in the step below.
    PhysicsWorld2D::SetGravity({0.0f, 0.0f});
    Body2D* piece = Crate("piece", {3.0f, 4.0f});
    Rigidbody2DExtension::AddExplosionForce(*piece, 250.0f, {0.0f, 0.0f, 0.0f}, 10.0f);
    // The distance is 5 of a radius of 10, so half the strength is left and is split along (0.6,
    // 0.8).
    EXPECT_NEAR(piece->PendingForce().x, 125.0f * 0.6f, 1e-3f);
    EXPECT_NEAR(piece->PendingForce().y, 125.0f * 0.8f, 1e-3f);
    PhysicsWorld2D::Step(0.02f);
    EXPECT_NEAR(piece->Velocity().x, 75.0f * 0.02f, 1e-4f);
}

} // namespace
