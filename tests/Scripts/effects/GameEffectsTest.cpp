/*
 * Plays the game's short-lived visual effects frame by frame and checks when they show, end and
 * return for reuse. A shared fixture registers the script templates and turns seconds into fixed
 * steps of the host. The tests then start an effect by a direct call or by raising an event, step
 * the host, and read active flags, scales or emission back. Because effects move on with those
 * steps, each expectation depends on how much time was run before it.
 */
#include "support/CountingAllocator.h"
#include "support/GameFixture.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/TemplateStore.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/ParticleEmitter.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/effects/DeathEffectController.h"
#include "Scripts/effects/EffectTemplates.h"
#include "Scripts/effects/FormChangeEffect.h"
#include "Scripts/effects/FormGUIChangeEffect.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/hazards/LightningParticleController.h"
#include "Scripts/player/AnimFormChangeListener.h"

#include <string>
#include <vector>

namespace GameTests {
namespace {

using Quabb::PlatformTypes;
using Quabb::PlayerForms;

class GameEffectsTest : public GameFixture {
protected:
    // One frame is 0.02 s, so RunFor(0.5f) makes 25 steps and RunFor(0.06f) makes 3.
    static constexpr float kStep = 1.0f / 50.0f;

    void SetUp() override {
        // The base fixture goes first because the host is used below. The step after registration
        // gives the engine one frame before a test body begins.
        GameFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        host->Step(kStep);
    }
    void TearDown() override {
        // The time scale is set through a static call, so it is put back here in case a test ends
        // while paused.
        Engine::Time::SetTimeScale(1.0f);
        GameFixture::TearDown();
    }
    void RunFor(float seconds) {
        // The small margin absorbs rounding in the summed t, which could otherwise add a step at
        // the end. Steps are counted by frame length and not by scaled time, so the loop also ends
        // while the time scale is 0.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) host->Step(kStep);
    }
};

TEST_F(GameEffectsTest, EveryKindHasItsDeathEffect) {
    // None and the undeclared value 42 both expect the standard effect, which pins the fallback.
    // Turretfield shares its path with Ventillator, and the pool test below relies on that.
    const struct {
        PlatformTypes kind;
        const char* path;
    } cases[] = {
        {PlatformTypes::None, "Effects/Death_Effect_Standard"},
        {PlatformTypes::Standard, "Effects/Death_Effect_Standard"},
        {PlatformTypes::Water, "Effects/Death_Effect_Water"},
        {PlatformTypes::Ventillator, "Effects/Death_Effect_Venti"},
        {PlatformTypes::Ice, "Effects/Death_Effect_Ice"},
        {PlatformTypes::Minefield, "Effects/Death_Effect_Mine"},
        {PlatformTypes::Web, "Effects/Death_Effect_Web"},
        {PlatformTypes::Turretfield, "Effects/Death_Effect_Venti"},
        {PlatformTypes::Wall, "Effects/Death_Effect_Wall"},
        {PlatformTypes::ElectricField, "Effects/Death_Effect_Electric"},
        {PlatformTypes::GasField, "Effects/Death_Effect_Gas"},
        {static_cast<PlatformTypes>(42), "Effects/Death_Effect_Standard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The mapping and the registration are checked separately: a right path still fails the
        // second check if no template is registered under it.
        EXPECT_EQ(Quabb::DeathEffectController::TemplateOf(c.kind), c.path);
        EXPECT_TRUE(Engine::Templates::Has(c.path));
    }
}

TEST_F(GameEffectsTest, ADeathEffectCallsBackAfterItsLengthWaitsInAPauseAndGoesBackToItsPool) {
    int finished = 0;
    Engine::SceneObject* character = Engine::SceneObject::Create("Character");
    auto* effect = Quabb::DeathEffectController::Spawn({3.0f, 1.0f, 0.0f}, PlatformTypes::Turretfield,
                                                       &character->GetTransform(), [&] { ++finished; });
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->AnimationLength, 1.0f);
    EXPECT_EQ(effect->GetTransform().Parent(), &character->GetTransform());
    EXPECT_FLOAT_EQ(effect->GetTransform().Position().x, 3.0f);
    RunFor(0.5f);
    // Half of the 1 s length has been played. The next 2 s of frames would be more than enough to
    // finish, so a count of 0 shows that the effect follows scaled time.
    Engine::Time::SetTimeScale(0.0f);
    RunFor(2.0f);
    EXPECT_EQ(finished, 0);
    Engine::Time::SetTimeScale(1.0f);
    // Played time is now 0.5 + 0.6 = 1.1 s, just past the length of 1 s; the paused frames add
    // nothing.
    RunFor(0.6f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(effect->Owner().ActiveInTree());
    // The next death of the same kind reuses it.
    auto* again = Quabb::DeathEffectController::Spawn({}, PlatformTypes::Ventillator, nullptr, [] {});
    EXPECT_EQ(again, effect);
    RunFor(1.1f);
    // The reused effect has run its full length again with an empty callback. A count still at 1
    // shows that the first callback was not kept from the earlier use.
    EXPECT_EQ(finished, 1);
}

TEST_F(GameEffectsTest, ACancelledDeathEffectNeverCallsBack) {
    int finished = 0;
    auto* effect = Quabb::DeathEffectController::Spawn({}, PlatformTypes::Water, nullptr, [&] { ++finished; });
    RunFor(0.3f);
    effect->Cancel();
    // Together with the 0.3 s before the cancel this makes 1.8 s, so a callback that was merely
    // delayed would have time to show up.
    RunFor(1.5f);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(effect->Owner().ActiveInTree());
}

TEST_F(GameEffectsTest, ADeathEffectWithoutItsTemplateEndsOnTheNextFrame) {
    // With the store emptied, Spawn still has to return an effect, but one of length 0, so that
    // whoever waits for the callback is not left waiting.
    host->Templates().Clear();
    int finished = 0;
    auto* effect = Quabb::DeathEffectController::Spawn({}, PlatformTypes::Ice, nullptr, [&] { ++finished; });
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->AnimationLength, 0.0f);
    host->Step(kStep);
    host->Step(kStep);
    // Two frames have run by now, so this also catches a callback that repeats on the second one.
    EXPECT_EQ(finished, 1);
}

TEST_F(GameEffectsTest, TheFormChangePuffSitsOnItsParentAndReturnsWhenItsAnimationEnds) {
    Engine::SceneObject* character = Engine::SceneObject::Create("Character");
    character->GetTransform().SetPosition({5.0f, 2.0f, 0.0f});
    auto* puff = Quabb::FormChangeEffect::Spawn(&character->GetTransform());
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->GetTransform().Parent(), &character->GetTransform());
    EXPECT_FLOAT_EQ(puff->GetTransform().Position().x, 5.0f);
    RunFor(0.2f);
    EXPECT_TRUE(puff->Owner().ActiveInTree());
    // The puff is still active at 0.2 s and gone by 0.5 s, so its animation has to end between the
    // two.
    RunFor(0.3f);
    EXPECT_FALSE(puff->Owner().ActiveInTree());
    // Warm: later puffs come from the pool without allocating.
    for (int i = 0; i < 3; ++i) {
        Quabb::FormChangeEffect::Spawn(&character->GetTransform());
        RunFor(0.5f);
    }
    // Counting starts after the warm-up rounds. Each round runs 0.5 s, long enough for the puff to
    // return before the next is spawned, and the count covers the frames as well as the spawns.
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 5; ++i) {
        Quabb::FormChangeEffect::Spawn(&character->GetTransform());
        RunFor(0.5f);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(GameEffectsTest, TheSparkleLastsTwoSecondsAfterTheLastStart) {
    Quabb::FormGUIChangeEffect* sparkle = Quabb::FormGUIChangeEffect::Instance();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FALSE(sparkle->Owner().OwnActive());
    sparkle->StartAnimation();
    RunFor(1.0f);
    sparkle->StartAnimation();
    // This is 1.9 s after the second start but 2.9 s after the first, so the sparkle is still on
    // only if the second start began the two seconds anew.
    RunFor(1.9f);
    EXPECT_TRUE(sparkle->Owner().OwnActive());
    EXPECT_TRUE(sparkle->PS->Owner().OwnActive());
    RunFor(0.16f); // 2.06 s after the second start
    EXPECT_FALSE(sparkle->PS->Owner().OwnActive());
    // The end comes in two stages: the particle object goes off first, and the sparkle's own
    // object follows within the next 0.1 s.
    EXPECT_TRUE(sparkle->Owner().OwnActive());
    RunFor(0.1f);
    EXPECT_FALSE(sparkle->Owner().OwnActive());
}

class LightningTest : public GameEffectsTest {
protected:
    // A platform at x 20 with `count` bolts under it.
    Quabb::LightningParticleController* Platform(int count) {
        Engine::SceneObject* root = Engine::SceneObject::Create("Electric");
        root->GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject* bolt = Engine::SceneObject::Create("Bolt", root->GetTransform());
            bolt->AddComponent<Engine::ParticleEmitter>();
        }
        auto* controller = root->AddComponent<Quabb::LightningParticleController>();
        // The bolts and their emitters are already in place when the controller hears that the map
        // is loaded and that its platform was resized.
        Quabb::EventQueue::NotifyOnMapLoadFinished();
        controller->OnPlatformResized();
        return controller;
    }
    static int Lit(const Quabb::LightningParticleController& controller) {
        int lit = 0;
        // Counts emitters with emission switched on, whether or not particles are visible yet.
        for (const auto& system : controller.Systems()) lit += system->EmissionEnabled() ? 1 : 0;
        return lit;
    }
    // Raises the position event directly, so no player object is needed and listeners react before
    // the call returns.
    void MoveTo(float x) { Quabb::EventQueue::NotifyOnPlayerPositionChanged({x, 0.0f, 0.0f}); }
};

TEST_F(LightningTest, BoltsLightInPairsWhileTheCharacterIsNearAndGoOutBeyond) {
    auto* controller = Platform(6);
    EXPECT_EQ(Lit(*controller), 0);
    MoveTo(0.0f);
    RunFor(1.0f);
    EXPECT_EQ(Lit(*controller), 0);
    MoveTo(6.0f); // inside the window (20 - 15)
    std::vector<int> seen;
    for (int frame = 0; frame < 100; ++frame) {
        host->Step(kStep);
        // Records a count only when it differs from the last one. Over 100 frames (2 s) the list
        // therefore holds the order of the changes and not their timing.
        if (seen.empty() || seen.back() != Lit(*controller)) seen.push_back(Lit(*controller));
    }
    // The first pair may light on the first frame (the delay is drawn from 0 to 0.3 s).
    if (!seen.empty() && seen.front() == 0) seen.erase(seen.begin());
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 6}));
    MoveTo(36.0f);
    // No frame is stepped after the move to 36, so the bolts must go out while the event is
    // handled.
    EXPECT_EQ(Lit(*controller), 0);
}

TEST_F(LightningTest, APlatformPassedBackwardsNeverFires) {
    auto* controller = Platform(4);
    MoveTo(40.0f); // beyond the window in one step: wakes and sleeps at once
    // Walks from 40 down to 1, straight past the platform at 20, with a frame at each position so
    // that a pending bolt would get its chance to light.
    for (float x = 40.0f; x > 0.0f; x -= 1.0f) {
        MoveTo(x);
        host->Step(kStep);
    }
    RunFor(1.0f);
    EXPECT_EQ(Lit(*controller), 0);
}

class FormModelTest : public GameEffectsTest {
protected:
    void SetUp() override {
        GameEffectsTest::SetUp();
        figure = Engine::SceneObject::Create("Figure");
        // The order here fixes the indices used by Shown and Scale: 0 is Humanoid, 1 is Fish and 2
        // is Balloon.
        for (PlayerForms form : {PlayerForms::Humanoid, PlayerForms::Fish, PlayerForms::Balloon}) {
            Engine::SceneObject* model = Engine::SceneObject::Create("Model", figure->GetTransform());
            auto* listener = model->AddComponent<Quabb::AnimFormChangeListener>();
            listener->Form = form;
            models.push_back(model);
        }
        host->Step(kStep); // the models start and hide
    }
    void Change(PlayerForms from, PlayerForms to, bool animate = true) {
        Quabb::EventQueue::NotifyOnPlayerFormChanged(from, to, animate);
    }
    // Reads the model's own flag, so the state of the parent figure does not matter.
    bool Shown(int i) const { return models[static_cast<std::size_t>(i)]->OwnActive(); }
    float Scale(int i) const { return models[static_cast<std::size_t>(i)]->GetTransform().LocalScale().x; }

    Engine::SceneObject* figure = nullptr;
    std::vector<Engine::SceneObject*> models;
};

TEST_F(FormModelTest, TheOldModelShrinksAndTheNewOneAppearsAfterTheChange) {
    EXPECT_FALSE(Shown(0));
    Change(PlayerForms::None, PlayerForms::Humanoid, false);
    // With animate false the model shows during the event itself; no frame is needed.
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Scale(0), 1.0f);
    Change(PlayerForms::Humanoid, PlayerForms::Fish);
    RunFor(0.1f);
    EXPECT_TRUE(Shown(0));
    EXPECT_LT(Scale(0), 0.9f);
    EXPECT_FALSE(Shown(1)); // grows hidden
    // Brings the total to 13 frames, 0.26 s after the change, by which time the models must have
    // swapped.
    RunFor(0.16f);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Scale(1), 1.0f);
}

TEST_F(FormModelTest, AChangeDuringAShrinkFinishesItAtOnceAndNoneHidesWithoutShrinking) {
    Change(PlayerForms::None, PlayerForms::Humanoid, false);
    Change(PlayerForms::Humanoid, PlayerForms::Fish);
    // Three frames leave the shrink unfinished, since the previous test still finds the old model
    // shown after 0.1 s.
    RunFor(0.06f);
    Change(PlayerForms::Fish, PlayerForms::Balloon);
    EXPECT_FALSE(Shown(0)); // the shrink jumped to its end
    EXPECT_EQ(Scale(0), 0.0f);
    RunFor(0.3f);
    EXPECT_TRUE(Shown(2));
    Change(PlayerForms::Balloon, PlayerForms::None);
    // Although animate is true here, a change to None hides the model within the event, with no
    // frame stepped in between.
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

} // namespace
} // namespace GameTests
