/*
 * Covers three helpers that depend on physics or frame timing: cached layer hit masks, a
 * comparison of two linecasts, and a component that keeps an object turned towards a target. Mask
 * and linecast checks call the helpers directly on layers and boxes placed by hand. The look-at
 * tests move the target, step the host and measure how far the watcher's forward axis is off.
 * There the order of moves, enabling and steps decides the outcome.
 */
#include "ExternalShared/runtime/helpers/LayerHelper.h"
#include "ExternalShared/runtime/helpers/LinecastHelper.h"
#include "ExternalShared/runtime/helpers/LookAt.h"

#include "HelperFixture.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/physics/BoxShape3D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/PhysicsWorld3D.h"

#include <functional>

namespace {

using namespace HelperTests;
using Engine::Vector3;

class PhysicsHelperTest : public HelperTest {
protected:
    static Engine::BoxShape3D* Box(const std::string& name, Vector3 at, int layer) {
        SceneObject* object = Root(name);
        object->GetTransform().SetPosition(at);
        object->SetLayer(layer);
        return object->AddComponent<Engine::BoxShape3D>();
    }
    using SceneObject = Engine::SceneObject;
};

TEST_F(PhysicsHelperTest, HitMasksReadEachMatrixOnceAndKeepTheAnswer) {
    Engine::PhysicsWorld2D::IgnoreLayerPair(3, 5);
    Engine::PhysicsWorld3D::IgnoreLayerPair(3, 31);
    // The mask starts full and loses the bit of an ignored layer: pair 3 and 5 clears bit 5 for
    // layer 3, and bit 3 for layer 5.
    EXPECT_EQ(LayerHelper::Get2DLayerHitMask(3), ~(1 << 5));
    // Losing bit 31 clears the sign bit, which leaves the largest positive int.
    EXPECT_EQ(LayerHelper::Get3DLayerHitMask(3), 0x7fffffff);
    EXPECT_EQ(LayerHelper::Get2DLayerHitMask(5), ~(1 << 3));
    EXPECT_EQ(LayerHelper::Get3DLayerHitMask(0), -1);

    Engine::PhysicsWorld2D::IgnoreLayerPair(3, 6);
    EXPECT_EQ(LayerHelper::Get2DLayerHitMask(3), ~(1 << 5)); // cached, never refreshed
    // One entry per layer asked for: 3 and 5 in the 2D cache, 3 and 0 in the 3D one. The repeated
    // question about 3 adds none.
    EXPECT_EQ(LayerHelper::Get2DLayersCache().size(), 2u);
    EXPECT_EQ(LayerHelper::Get3DLayersCache().size(), 2u);
}

// Box "near" on layer 0 in front of ray A, box "far" on layer 8 in front of ray B; both
// unit cubes whose near faces sit at z 4.5.
TEST_F(PhysicsHelperTest, LinecastClosest) {
    Box("near", Vector3(0.0f, 0.0f, 5.0f), 0);
    Box("far", Vector3(3.0f, 0.0f, 5.0f), 8);
    const Vector3 aStart(0.0f, 0.0f, 0.0f), aEnd(0.0f, 0.0f, 10.0f);
    const int both = 1 | (1 << 8);
    struct Case {
        const char* name;
        Vector3 bStart, bEnd;
        int maskA, maskB;
        bool hit, didHitA, didHitB, aClosest;
    };
    // Ray A hits at distance 4.5. Ray B starting at z 2 hits at 2.5 and wins; starting at z -2 it
    // hits at 6.5 and loses; starting at z 0 it ties, and the tie goes to B. At x 9 it passes the
    // box, and ending at z 4 it stops short of the face.
    const Case cases[] = {
        {"B starts nearer", {3, 0, 2}, {3, 0, 10}, both, both, true, true, true, false},
        {"A nearer", {3, 0, -2}, {3, 0, 10}, both, both, true, true, true, true},
        {"equal distances favour B", {3, 0, 0}, {3, 0, 10}, both, both, true, true, true, false},
        {"only A", {9, 0, 0}, {9, 0, 10}, both, both, true, true, false, true},
        {"only B", {3, 0, 0}, {3, 0, 10}, 1 << 8, both, true, false, true, false},
        {"B too short", {3, 0, 0}, {3, 0, 4}, both, both, true, true, false, true},
        {"masks exclude both", {3, 0, 0}, {3, 0, 10}, 1 << 8, 1, false, false, false, true},
    };
    for (const Case& c : cases) {
        LinecastHelper::LinecastClosest3DResult result;
        result.IsAClosest = true; // a miss leaves it as it was
        const bool hit =
            LinecastHelper::LinecastClosest3D(aStart, aEnd, c.bStart, c.bEnd, c.maskA, c.maskB, result);
        EXPECT_EQ(hit, c.hit) << c.name;
        EXPECT_EQ(result.DidHit(), c.hit) << c.name;
        EXPECT_EQ(result.DidHitA, c.didHitA) << c.name;
        EXPECT_EQ(result.DidHitB, c.didHitB) << c.name;
        EXPECT_EQ(result.IsAClosest, c.aClosest) << c.name;
        if (hit) {
            // Addresses are compared, so ClosestHit must refer to the stored hit itself and not to
            // a copy.
            EXPECT_EQ(&result.ClosestHit(), c.aClosest ? &result.HitA : &result.HitB) << c.name;
        }
    }

    LinecastHelper::LinecastClosest3DResult one;
    // This form uses one mask for both rays. Layer 8 alone shuts out the box before ray A, so B's
    // hit at 4.5 is the closest.
    EXPECT_TRUE(LinecastHelper::LinecastClosest3D(aStart, aEnd, {3, 0, 0}, {3, 0, 10}, 1 << 8, one));
    EXPECT_FALSE(one.DidHitA);
    EXPECT_NEAR(one.ClosestHit().distance, 4.5f, 1e-5f);
}

// Lets a test run its own code in the Update phase, to move the target in the middle of a frame.
// An empty step does nothing.
struct Mover : Engine::Behaviour {
    std::function<void()> step;
    void Update() override {
        if (step) step();
    }
};

class LookAtTest : public PhysicsHelperTest {
protected:
    void SetUp() override {
        PhysicsHelperTest::SetUp();
        target = Root("target");
        target->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
        watcher = Root("watcher");
        mover = target->AddComponent<Mover>();
    }
    // How far the watcher's forward axis is from pointing at the target.
    float Miss() const {
        // Comparing unit directions keeps the result free of distance: 0 is a perfect aim, 2 is
        // facing the opposite way.
        const Vector3 wanted =
            (target->GetTransform().Position() - watcher->GetTransform().Position()).Normalized();
        return Vector3::Distance(watcher->GetTransform().Forward(), wanted);
    }
    SceneObject* target = nullptr;
    SceneObject* watcher = nullptr;
    Mover* mover = nullptr;
};

TEST_F(LookAtTest, FollowsATargetMovedInTheSameFrameUntilDisabled) {
    LookAt* look = watcher->AddComponent<LookAt>();
    look->LookAtTransform = &target->GetTransform();
    float x = 0.0f;
    // The move happens during Update, so a small miss after the frame shows that the watcher
    // turned later in that same frame.
    mover->step = [&] { target->GetTransform().SetPosition(Vector3(x += 1.0f, 0.0f, 5.0f)); };
    host->Step(0.25f); // the scheduler's host starts this frame
    for (int i = 0; i < 3; ++i) {
        host->Step(0.25f);
        EXPECT_LT(Miss(), 1e-4f) << "frame " << i;
    }
    look->SetEnabled(false);
    // The target moves one more unit aside while the watcher stands still, which shifts the wanted
    // direction by several degrees, well over the bound.
    host->Step(0.25f);
    EXPECT_GT(Miss(), 0.01f);
    look->SetEnabled(true);
    host->Step(0.25f);
    EXPECT_LT(Miss(), 1e-4f);
}

TEST_F(LookAtTest, FixedStepFormTurnsOnPhysicsStepsOnly) {
    LookAt* look = watcher->AddComponent<LookAt>();
    // Switched off while being set up, so that the flag and the target are in place when enabling
    // starts the routine.
    look->SetEnabled(false);
    look->FixedUpdate = true;
    look->LookAtTransform = &target->GetTransform();
    look->SetEnabled(true);
    EXPECT_LT(Miss(), 1e-4f); // the routine's first turn runs when it starts

    target->GetTransform().SetPosition(Vector3(4.0f, 0.0f, 1.0f));
    Engine::Time::SetTimeScale(0.0f); // no physics steps
    // Frames still run at time scale zero; a watcher that turned once per frame would pass this
    // step with no miss.
    host->Step(0.25f);
    EXPECT_GT(Miss(), 0.01f);
    Engine::Time::SetTimeScale(1.0f);
    host->Step(0.25f);
    EXPECT_LT(Miss(), 1e-4f);

    // Disabling has to stop the running routine, or the next physics step would turn the watcher
    // to the new position.
    look->SetEnabled(false);
    target->GetTransform().SetPosition(Vector3(-4.0f, 0.0f, 1.0f));
    host->Step(0.25f);
    EXPECT_GT(Miss(), 0.01f);
}

TEST_F(LookAtTest, AMissingOrDestroyedTargetLeavesTheRotationAlone) {
    LookAt* look = watcher->AddComponent<LookAt>();
    const Engine::Quaternion before = watcher->GetTransform().Rotation();
    host->Step(0.25f);
    host->Step(0.25f);
    // The direct call must cope with an unset target just as the frame updates do.
    look->LookAtTowardsTransform();
    EXPECT_EQ(watcher->GetTransform().Rotation(), before);

    look->LookAtTransform = &target->GetTransform();
    // Straight to the side, so the new facing clearly differs from the starting one.
    target->GetTransform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    host->Step(0.25f);
    const Engine::Quaternion facing = watcher->GetTransform().Rotation();
    EXPECT_NE(facing, before);
    // The component still has its target set when the object goes away. It has to notice that and
    // keep the last facing.
    Engine::DestroyNow(target);
    host->Step(0.25f);
    EXPECT_EQ(watcher->GetTransform().Rotation(), facing);
}

} // namespace
