/*
 * Runs sprite and transform effects in fixed frames and compares what is shown, or where things
 * stand, with values worked out by hand. Objects are often kept inactive while their fields are
 * filled in, because components wake on activation; then the host is stepped. In the sprite tests
 * a step equals the time between two changes. Sprites and Shown turn what a drawer displays into
 * an index, and time scale 0 tells effects on game time from those on unscaled time.
 */
#include "Engine/core/Quaternion.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/ui/effects/RandomPositioner.h"
#include "ExternalShared/ui/effects/RepeatMover.h"
#include "ExternalShared/ui/effects/Rotator.h"
#include "ExternalShared/ui/effects/SpriteEmitter.h"
#include "ExternalShared/ui/effects/SpriteRotator.h"
#include "ExternalShared/ui/effects/SpriteUVAnimator.h"

#include <functional>
#include <vector>

using Engine::SceneObject;
using Engine::Vector3;

namespace {

class EffectTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // The sprites cover the same whole texture, yet each is an object of its own, which is what
    // Shown compares. The fixture keeps the texture referenced after the return; a later call
    // replaces that reference.
    std::vector<Engine::Ref<Engine::Sprite>> Sprites(int count) {
        std::vector<Engine::Ref<Engine::Sprite>> sprites;
        texture = Engine::Texture::Create(4, 4);
        for (int i = 0; i < count; ++i)
            sprites.emplace_back(Engine::Sprite::Create(texture.Get(), {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f));
        return sprites;
    }
    // Index of the drawer's sprite in `sprites`, -1 for another.
    static int Shown(const Engine::SpriteDrawer& drawer,
                     const std::vector<Engine::Ref<Engine::Sprite>>& sprites) {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (sprites[i].Get() == drawer.GetSprite()) return static_cast<int>(i);
        return -1;
    }
    Engine::Ref<Engine::Texture> texture;
};

// EmissionRate acts as the seconds between two emissions: a 2 s life at 0.5 s apart spans four
// gaps and so holds five sprites. From then on the pool stops growing and reuses its front, which
// keeps the pool in order of age.
TEST_F(EffectTest, SpriteEmitterHoldsOneLifeAndRecyclesTheOldest) {
    SceneObject* object = SceneObject::Create("Bubbles");
    object->SetActive(false);
    auto* emitter = object->AddComponent<SpriteEmitter>();
    emitter->LifeTime = 2.0f;
    emitter->EmissionRate = 0.5f;
    emitter->EmissionDirection = {0.0f, 1.0f};
    object->SetActive(true);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 8; ++i) {
        host->Step(0.5f);
        counts.push_back(emitter->Pool().size());
    }
    EXPECT_EQ(counts.back(), 5u);
    EXPECT_EQ(object->GetTransform().ChildCount(), 5);
    // Each emission after the fifth moves the oldest to the end, back at the emitter.
    const Engine::Transform* oldest = emitter->Pool().front().Get();
    host->Step(0.5f);
    EXPECT_EQ(emitter->Pool().back().Get(), oldest);
    EXPECT_NEAR(oldest->LocalPosition().y, 0.0f, 1e-4f);
    // The new front was sent out four emissions before the back, so it is about 2 units up by now.
    EXPECT_GT(emitter->Pool().front().Get()->LocalPosition().y, 1.0f);
}

TEST_F(EffectTest, SpriteEmitterPrewarmsAndStandsStillInAPause) {
    struct Case {
        const char* name;
        float rate;
        bool preWarm;
        std::size_t atStart;
    };
    const Case cases[] = {
        {"prewarmed: a whole life at once", 0.5f, true, 5u},
        {"plain: nothing before the first emission", 0.5f, false, 0u},
        {"rate 0 emits nothing", 0.0f, true, 0u},
        {"negative rate emits nothing", -1.0f, true, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* object = SceneObject::Create("Bubbles");
        object->SetActive(false);
        auto* emitter = object->AddComponent<SpriteEmitter>();
        emitter->LifeTime = 2.0f;
        emitter->EmissionRate = c.rate;
        emitter->PreWarm = c.preWarm;
        emitter->EmissionDirection = {1.0f, 0.0f};
        object->SetActive(true);
        // Paused before the first step, so whatever the pool holds afterwards came from the
        // prewarming at Start and not from timed emission.
        host->SetTimeScale(0.0f);
        host->Step(0.5f); // Start runs; a pause emits and moves nothing more
        EXPECT_EQ(emitter->Pool().size(), c.atStart);
        host->Step(0.5f);
        EXPECT_EQ(emitter->Pool().size(), c.atStart);
        // The remaining cases leave the pool empty, with no front or back to read.
        if (c.preWarm && c.atStart == 5u) {
            // Laid out as if they had been flying: 2, 1.5, ... 0 units along x.
            EXPECT_NEAR(emitter->Pool().front().Get()->LocalPosition().x, 2.0f, 1e-4f);
            EXPECT_NEAR(emitter->Pool().back().Get()->LocalPosition().x, 0.0f, 1e-4f);
        }
        host->SetTimeScale(1.0f);
        Engine::DestroyNow(object);
    }
}

TEST_F(EffectTest, SpriteRotatorCyclesItsSprites) {
    for (int count : {3, 1}) {
        SCOPED_TRACE(count);
        const auto sprites = Sprites(count);
        SceneObject* object = SceneObject::Create("Sign");
        object->SetActive(false);
        auto* drawer = object->AddComponent<Engine::SpriteDrawer>();
        auto* rotator = object->AddComponent<SpriteRotator>();
        rotator->Sprites = sprites;
        rotator->SRenderer = drawer;
        rotator->Delay = 0.5f;
        object->SetActive(true);
        std::vector<int> shown;
        for (int i = 0; i < 4; ++i) {
            host->Step(0.5f);
            shown.push_back(Shown(*drawer, sprites));
        }
        // The delay equals one step, and the first step shows sprite 0. Three sprites therefore
        // wrap back to 0 on the fourth step, while a single one wraps onto itself.
        EXPECT_EQ(shown, count == 3 ? (std::vector<int>{0, 1, 2, 0}) : (std::vector<int>{0, 0, 0, 0}));
        Engine::DestroyNow(object);
    }
}

TEST_F(EffectTest, FrameAnimatorKeepsItsPaceAcrossReenabling) {
    const auto sprites = Sprites(10);
    SceneObject* object = SceneObject::Create("Flag");
    object->SetActive(false);
    auto* drawer = object->AddComponent<Engine::SpriteDrawer>();
    auto* animator = object->AddComponent<SpriteUVAnimator>();
    animator->Sprites = sprites;
    // At Speed 1 ten sprites take 0.1 s each, one second for the full round.
    animator->Speed = 1.0f;
    object->SetActive(true);
    EXPECT_EQ(Shown(*drawer, sprites), 0);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        host->Step(0.1f);
        frames.push_back(Shown(*drawer, sprites));
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5}));
    // Toggling starts one routine again, never a second beside it.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // Toggling leaves the frame at 5, so the count goes on at 6. Two routines side by side would
    // advance two frames a step and show 7 next.
    frames.clear();
    for (int i = 0; i < 3; ++i) {
        host->Step(0.1f);
        frames.push_back(Shown(*drawer, sprites));
    }
    EXPECT_EQ(frames, (std::vector<int>{6, 7, 8}));
    // Game time: a pause holds the frame.
    host->SetTimeScale(0.0f);
    host->Step(0.1f);
    EXPECT_EQ(Shown(*drawer, sprites), 8);
}

// An empty sprite list must leave the drawer without a sprite and the frame number at 0, even
// though the routine gets its steps.
TEST_F(EffectTest, FrameAnimatorWithoutFramesDoesNothing) {
    SceneObject* object = SceneObject::Create("Empty");
    auto* drawer = object->AddComponent<Engine::SpriteDrawer>();
    auto* animator = object->AddComponent<SpriteUVAnimator>();
    animator->Speed = 1.0f;
    Steps(3, 0.1f);
    EXPECT_EQ(drawer->GetSprite(), nullptr);
    EXPECT_EQ(animator->CurrentFrame(), 0);
}

// The shift is random, hence twenty tries. Each must land between 1 and 1 + 2 on y, while an axis
// of 0 adds exactly nothing; the second step shows that the position is drawn once and then left
// alone.
TEST_F(EffectTest, RandomPositionerMovesOnceWithinItsAxis) {
    for (int i = 0; i < 20; ++i) {
        SceneObject* object = SceneObject::Create("Coin");
        object->GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
        object->AddComponent<RandomPositioner>()->axis = {0.0f, 2.0f, 0.0f};
        host->Step(0.25f);
        const Vector3 moved = object->GetTransform().Position();
        EXPECT_EQ(moved.x, 1.0f);
        EXPECT_EQ(moved.z, 1.0f);
        EXPECT_GE(moved.y, 1.0f);
        EXPECT_LE(moved.y, 3.0f);
        host->Step(0.25f);
        EXPECT_EQ(object->GetTransform().Position().y, moved.y);
        Engine::DestroyNow(object);
    }
}

// At Speed 2 the one unit takes 0.5 s, two steps of 0.5 each. The times and heights are sums of
// binary fractions, which is why the float lists can be compared exactly.
TEST_F(EffectTest, RepeatMoverGoesOutAndBack) {
    SceneObject* object = SceneObject::Create("Platform");
    object->SetActive(false);
    auto* mover = object->AddComponent<RepeatMover>();
    mover->TargetPosition = {0.0f, 1.0f, 0.0f};
    mover->RepeatTime = 1.0f;
    mover->Speed = 2.0f;
    mover->WaitTime = 0.25f;
    object->SetActive(true);
    std::vector<float> heights;
    for (int i = 0; i < 9; ++i) {
        host->Step(0.25f);
        heights.push_back(object->GetTransform().LocalPosition().y);
    }
    // Pop at 1 s: out in two frames, a wait, back in two; the next pop, at 2 s, starts beside
    // the end of the first and places last.
    EXPECT_EQ(heights, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f}));
}

// Effects on unscaled time go on in a pause; those on game time stand still.
TEST_F(EffectTest, UnscaledEffectsRunInAPause) {
    // No step length is given below, so the default of 0.25 s applies: four steps make one second
    // and, at 90 degrees a second, a quarter turn.
    SceneObject* spinning = SceneObject::Create("Spinner");
    spinning->AddComponent<Rotator>()->Speed = {0.0f, 0.0f, 90.0f};
    SceneObject* moving = SceneObject::Create("Mover");
    moving->SetActive(false);
    auto* mover = moving->AddComponent<RepeatMover>();
    mover->TargetPosition = {0.0f, 1.0f, 0.0f};
    // One step would be long enough for a pop, as for an emission below, so standing still through
    // four comes from the pause.
    mover->RepeatTime = 0.25f;
    moving->SetActive(true);
    SceneObject* emitting = SceneObject::Create("Emitter");
    emitting->SetActive(false);
    auto* emitter = emitting->AddComponent<SpriteEmitter>();
    emitter->EmissionRate = 0.25f;
    emitting->SetActive(true);

    host->SetTimeScale(0.0f);
    Steps(4);
    EXPECT_NEAR(spinning->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(moving->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_TRUE(emitter->Pool().empty());

    // Resuming proves that both were held back and not simply idle.
    host->SetTimeScale(1.0f);
    Steps(2);
    EXPECT_GT(moving->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_FALSE(emitter->Pool().empty());
}

} // namespace
