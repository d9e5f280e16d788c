/*
 * Probes boxes in the 3D world with rays and checks its layer settings; nothing here is stepped. A
 * test places boxes through Button, casts from or near the origin, mostly along z, and compares
 * the hit with the face position worked out from centre, scale and turn. The trigger switch
 * belongs to the world, not to a single call, so its setting carries over to later rays in the
 * same test.
 */
#include "Engine/physics/PhysicsScene.h"

#include "Engine/objects/Lifetime.h"

#include <vector>

using namespace Engine;

namespace PhysicsTests {
namespace {

class World3D : public PhysicsScene {
protected:
    // Place and layer are set before the shape is added, so it wakes where it belongs. The box
    // keeps its default size of one unit, with faces 0.5 from the centre.
    static BoxShape3D* Button(const std::string& name, Vector3 at, int layer = 0) {
        SceneObject* object = SceneObject::Create(name);
        object->GetTransform().SetPosition(at);
        object->SetLayer(layer);
        return object->AddComponent<BoxShape3D>();
    }
};

TEST_F(World3D, ARayFindsTheFaceItEntersFirst) {
    Button("button", {0.0f, 0.0f, 5.0f});
    // The direction is 2 long, yet the distance is in world units: the near face is at 5 - 0.5 =
    // 4.5.
    const RayHit3D hit = PhysicsWorld3D::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->Name(), "button");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, Vector3(0.0f, 0.0f, 4.5f));
    EXPECT_EQ(hit.normal, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(hit.faceIndex, -1);

    const RayHit3D side = PhysicsWorld3D::Raycast({-3.0f, 0.2f, 5.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(side.distance, 2.5f, 1e-6f);
    EXPECT_EQ(side.normal, Vector3(-1.0f, 0.0f, 0.0f));
}

TEST_F(World3D, TurnedAndScaledBoxesAreProbedInTheirOwnFrame) {
    BoxShape3D* box = Button("box", {0.0f, 0.0f, 10.0f});
    box->GetTransform().SetLocalScale({4.0f, 1.0f, 2.0f});
    box->GetTransform().SetRotation(Quaternion::FromAxisAngle(90.0f, {0.0f, 1.0f, 0.0f}));
    box->SetCenter({0.0f, 1.0f, 0.0f});
    // A quarter turn about y lays the box's 4-unit x side along z.
    const RayHit3D hit = PhysicsWorld3D::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(hit);
    // With the 4-unit side along z the near face is at 10 - 2 = 8. Without the turn the 2-unit
    // side would lie there and give 9.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The centre offset of 1 moves the box to y 0.5 to 1.5, so this ray passes under it. Without
    // the offset the box would reach from -0.5 to 0.5 and be hit.
    EXPECT_FALSE(PhysicsWorld3D::Raycast({0.0f, -0.1f, 0.0f}, {0.0f, 0.0f, 1.0f}))
        << "the centre lifts the box";
}

TEST_F(World3D, MaskTriggersDistanceAndStartingInsideDecideWhatIsFound) {
    Button("near", {0.0f, 0.0f, 2.0f}, 5);
    BoxShape3D* trigger = Button("trigger", {0.0f, 0.0f, 4.0f}, 6);
    trigger->SetTrigger(true);
    Button("far", {0.0f, 0.0f, 6.0f}, 6);
    const Vector3 o(0.0f, 0.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);

    EXPECT_EQ(PhysicsWorld3D::Raycast(o, forward).collider->Name(), "near");
    EXPECT_EQ(PhysicsWorld3D::Raycast(o, forward, 100.0f, 1 << 6).collider->Name(), "trigger");
    PhysicsWorld3D::SetRaysHitTriggers(false);
    EXPECT_EQ(PhysicsWorld3D::Raycast(o, forward, 100.0f, 1 << 6).collider->Name(), "far");
    EXPECT_FALSE(PhysicsWorld3D::Raycast(o, forward, 1.4f));
    EXPECT_FALSE(PhysicsWorld3D::Raycast(o, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(PhysicsWorld3D::Raycast(o, forward, 0.0f));
    // The ray starts at the middle of "near", and triggers are still switched off, so "far" is the
    // first box left to find.
    EXPECT_EQ(PhysicsWorld3D::Raycast({0.0f, 0.0f, 2.0f}, forward).collider->Name(), "far")
        << "a ray that starts inside a box does not find that box";

    std::vector<RayHit3D> hits;
    PhysicsWorld3D::SetRaysHitTriggers(true);
    // With triggers on again all three are found. They come back sorted by distance, which the
    // checks on the first and last entry rely on.
    EXPECT_EQ(PhysicsWorld3D::RaycastAll(o, forward, 100.0f, PhysicsWorld3D::kAllLayers, hits), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "near");
    EXPECT_EQ(hits[2].collider->Name(), "far");
}

TEST_F(World3D, OnlyEnabledLiveCollidersAreProbed) {
    BoxShape3D* box = Button("box", {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(PhysicsWorld3D::ShapeCount(), 1u);
    box->SetEnabled(false);
    EXPECT_FALSE(PhysicsWorld3D::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    box->SetEnabled(true);
    DestroyNow(&box->Owner());
    EXPECT_EQ(PhysicsWorld3D::ShapeCount(), 0u);
}

TEST_F(World3D, TheLayerMatricesAreSymmetricAndSeparate) {
    PhysicsWorld3D::IgnoreLayerPair(2, 5);
    EXPECT_TRUE(PhysicsWorld3D::IgnoresLayerPair(5, 2));
    EXPECT_FALSE(PhysicsWorld2D::IgnoresLayerPair(5, 2));
    // Layer 3 keeps only its own bit, so it now ignores every other layer. The check from layer
    // 0's side shows that setting one row also updates the matching column.
    PhysicsWorld3D::SetCollisionMaskOf(3, 1u << 3);
    EXPECT_EQ(PhysicsWorld3D::CollisionMaskOf(3), 1u << 3);
    EXPECT_TRUE(PhysicsWorld3D::IgnoresLayerPair(0, 3));
    // A layer outside the range has an empty mask instead of causing an error.
    EXPECT_EQ(PhysicsWorld3D::CollisionMaskOf(-1), 0u);
    PhysicsWorld3D::IgnoreLayerPair(2, 5, false);
    EXPECT_FALSE(PhysicsWorld3D::IgnoresLayerPair(2, 5));
    EXPECT_EQ(PhysicsWorld3D::Gravity(), Vector3(0.0f, -9.81f, 0.0f));
}

} // namespace
} // namespace PhysicsTests
