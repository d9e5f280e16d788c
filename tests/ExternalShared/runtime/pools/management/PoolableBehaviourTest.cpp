/*
 * Checks the timed return of pooled objects: a behaviour that goes back to its pool after its
 * animation, and a plain delayed call that despawns. Each spawn starts a job held by
 * DespawnUnsafeToken, and a despawn, a disable or a destroy must end that job. Otherwise it would
 * fire into a later use of the same object, since the pool hands out the last released one first.
 */
#include "PoolFixture.h"

#include "Engine/objects/Lifetime.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace PoolTests {

using PoolManagement::ObjectPool;

class AnimationPoolTest : public PoolTest {
protected:
    static constexpr const char* kSplash = "Effects/Splash";

    void SetUp() override {
        PoolTest::SetUp();
        Engine::Templates::Register(kSplash, [](Engine::SceneObject& root) {
            // With the 1.0 s clip on the child this makes a stay of 1.5 s, or six frames of 0.25
            // s.
            root.AddComponent<AnimationPoolBehaviour>()->MinDelay = 0.5f;
            Engine::SceneObject* child = Engine::SceneObject::Create("Clip", root.GetTransform());
            child->AddComponent<Engine::ClipAnimation>(Engine::ClipInfo{"Splash", 1.0f, false});
        });
    }

    static AnimationPoolBehaviour* Spawn() {
        return ObjectPool::Spawn<AnimationPoolBehaviour>(kSplash, Engine::Vector3{});
    }

    // Frames of 0.25 s until the object is inactive; -1 when it stays active for `limit` frames.
    int FramesUntilReturned(const AnimationPoolBehaviour& effect, int limit = 40) {
        // Steps before it looks, so the result counts from 1 and names the frame in which the
        // object went inactive.
        for (int frame = 1; frame <= limit; ++frame) {
            host->Step(0.25f);
            if (!effect.Owner().OwnActive()) return frame;
        }
        return -1;
    }
};

TEST_F(AnimationPoolTest, ReturnsAfterClipLengthPlusMinDelayOfGameTimeEachSpawn) {
    AnimationPoolBehaviour* effect = Spawn();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->MaxDuration(), 1.5f);
    Engine::ClipAnimation* clip = effect->Animations();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsPlaying());
    // Moves the clip forward without touching the delay. The return still takes seven frames, and
    // the next spawn has to rewind the clip to 0.
    clip->Advance(0.5f);
    // The delay runs out once more than 1.5 s have passed: the seventh quarter-second frame.
    EXPECT_EQ(FramesUntilReturned(*effect), 7);

    EXPECT_EQ(Spawn(), effect);
    EXPECT_FLOAT_EQ(clip->CurrentTime(), 0.0f);
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_EQ(FramesUntilReturned(*effect), 7);

    // Half speed: twice the frames.
    host->SetTimeScale(0.5f);
    EXPECT_EQ(Spawn(), effect);
    // Each frame now brings 0.125 s of game time. Twelve frames make exactly 1.5 s, which is not
    // yet more than the delay, so the thirteenth returns it.
    EXPECT_EQ(FramesUntilReturned(*effect), 13);
}

TEST_F(AnimationPoolTest, ReturningEarlyLeavesNoPendingReturn) {
    AnimationPoolBehaviour* effect = Spawn();
    Steps(4);
    effect->Despawn(false);
    EXPECT_FALSE(effect->DespawnUnsafeToken.IsRunning());
    // Spawned again at once: the first spawn's job must not cut the new run short.
    EXPECT_EQ(Spawn(), effect);
    // A full seven frames proves the count began anew; a leftover job would have ended this run
    // sooner.
    EXPECT_EQ(FramesUntilReturned(*effect), 7);
}

TEST_F(AnimationPoolTest, DisablingCancelsThePendingReturn) {
    AnimationPoolBehaviour* effect = Spawn();
    effect->SetEnabled(false);
    EXPECT_FALSE(effect->DespawnUnsafeToken.IsRunning());
    // Twelve frames are well past the usual seven, so -1 means the return was cancelled and not
    // just late.
    EXPECT_EQ(FramesUntilReturned(*effect, 12), -1);
}

TEST_F(AnimationPoolTest, DestroyedComponentOnlyFreesItsToken) {
    AnimationPoolBehaviour* effect = Spawn();
    // Token and owner are taken beforehand, because effect must not be used once the component is
    // destroyed.
    CallbackManagement::JobCancellationToken token = effect->DespawnUnsafeToken;
    Engine::SceneObject& owner = effect->Owner();
    Engine::DestroyNow(effect);
    EXPECT_FALSE(token.IsRunning());
    Steps(8);
    EXPECT_TRUE(owner.OwnActive());
}

TEST_F(AnimationPoolTest, ClipLengthIsMeasuredOnce) {
    AnimationPoolBehaviour* effect = Spawn();
    effect->Animations()->SetClip(Engine::ClipInfo{"Longer", 3.0f, false});
    // Still 1.0 + 0.5 from the first measurement; measuring again would give 3.5.
    EXPECT_FLOAT_EQ(effect->MaxDuration(), 1.5f);
}

TEST_F(PoolTest, LateDelayedReturnAfterDespawnByHandDoesNothing) {
    Engine::SceneObject* a = SpawnEffect();
    Probe* probe = a->GetComponent<Probe>();
    probe->DespawnUnsafeToken = CallbackManagement::CallbackManager::DelayedCallback(
        probe, BaseBehaviourPoolable::MID_DESPAWN_UNSAFE, 0.5f);
    Despawn(a);
    EXPECT_FALSE(probe->DespawnUnsafeToken.IsRunning());
    // The same object comes back, so a job that survived the release would hit this new use.
    EXPECT_EQ(SpawnEffect(), a);
    Journal().clear();
    Steps(4);
    EXPECT_TRUE(a->OwnActive());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PoolTest, DelayedReturnArrivesAsAnUnsafeDespawn) {
    Engine::SceneObject* a = SpawnEffect();
    Probe* probe = a->GetComponent<Probe>();
    probe->DespawnUnsafeToken = CallbackManagement::CallbackManager::DelayedCallback(
        probe, BaseBehaviourPoolable::MID_DESPAWN_UNSAFE, 0.5f);
    Journal().clear();
    Steps(3);
    EXPECT_FALSE(a->OwnActive());
    // The last entry is "despawn" and not "despawn safe", which shows that the delayed call passes
    // false for the safe flag.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"before", "free", "despawn"}));
}

} // namespace PoolTests
