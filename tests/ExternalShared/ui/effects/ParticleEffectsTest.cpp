/*
 * Steps pooled particle effects frame by frame and checks when they return to the pool, what a
 * second spawn finds and which clock the particles follow. The fixture registers a template under
 * a path, and Spawn fetches the object by that path, so registration has to come first. Time moves
 * on with the host's steps, which lets a return be counted in frames. The last test leaves the
 * pool out and compares emitters with and without the unscaled player.
 */
#include "ExternalShared/runtime/pools/management/PoolFixture.h"
#include "ExternalShared/ui/effects/ParticleSystemPoolBehaviour.h"
#include "ExternalShared/ui/effects/ParticleSystemTimescalePlayer.h"

namespace {

class ParticlePoolTest : public PoolTests::PoolTest {
protected:
    static constexpr const char* kSparks = "Effects/Sparks";

    void SetUp() override {
        PoolTest::SetUp();
        Engine::Templates::Register(kSparks, [](Engine::SceneObject& root) {
            root.AddComponent<ParticleSystemPoolBehaviour>()->MinDelay = 0.5f;
            auto* system = root.AddComponent<Engine::ParticleEmitter>();
            system->startLifetime = 2.0f;
            system->duration = 1.0f;
            system->loop = false;
            system->rateOverTime = 20.0f;
        });
    }

    static ParticleSystemPoolBehaviour* Spawn() {
        return PoolManagement::ObjectPool::Spawn<ParticleSystemPoolBehaviour>(kSparks, Engine::Vector3{});
    }
};

TEST_F(ParticlePoolTest, ReturnsOnceItsLastParticleHasDied) {
    ParticleSystemPoolBehaviour* effect = Spawn();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->InternalParticleSystems().size(), 1u);
    Engine::ParticleEmitter* system = effect->InternalParticleSystems()[0].Get();
    // Emitting for 1 s, the last particle lives 2 s more, then the half second of delay.
    EXPECT_FLOAT_EQ(effect->MaxDuration(), 3.5f);
    // The second round repeats the whole wait on the reused object, so a timer or particles left
    // over from the first would change its counts.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Stays at -1, and so fails the check below, if the effect returns before frame 11.
        int aliveAtThree = -1;
        int frame = 0;
        // At 0.25 s a frame, frame 14 reaches exactly 3.5 s and frame 15 passes it; the cap of 40
        // ends the loop if no return comes.
        while (effect->Owner().OwnActive() && frame < 40) {
            host->Step(0.25f);
            ++frame;
            if (frame == 11) aliveAtThree = system->ParticleCount(); // 2.75 s: the last still fly
        }
        EXPECT_GT(aliveAtThree, 0);
        // The delay runs out once more than 3.5 s have passed.
        EXPECT_EQ(frame, 15);
        EXPECT_EQ(system->ParticleCount(), 0);
        // Spawned again: the same object, restarted.
        ASSERT_EQ(Spawn(), effect);
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_EQ(system->ParticleCount(), 0);
    }
}

TEST_F(ParticlePoolTest, EarlyReturnCancelsTheTimedReturn) {
    ParticleSystemPoolBehaviour* effect = Spawn();
    Steps(4);
    effect->Despawn(false);
    EXPECT_FALSE(effect->DespawnUnsafeToken.IsRunning());
    ASSERT_EQ(Spawn(), effect);
    // A timer left from the first spawn, already four frames old, would end this one at its
    // eleventh frame; fourteen active frames show that the wait began anew.
    Steps(14);
    EXPECT_TRUE(effect->Owner().OwnActive());
    Steps(1);
    EXPECT_FALSE(effect->Owner().OwnActive());
}

TEST_F(ParticlePoolTest, EmissionRestartAndClear) {
    Engine::Templates::Register("Effects/Dust", [](Engine::SceneObject& root) {
        auto* effect = root.AddComponent<ParticleSystemPoolBehaviour>();
        effect->UseEmission = true;
        // Emission is off in the template, so an emitting system after the spawn is the work of
        // UseEmission.
        root.AddComponent<Engine::ParticleEmitter>()->SetEmissionEnabled(false);
    });
    auto* effect =
        PoolManagement::ObjectPool::Spawn<ParticleSystemPoolBehaviour>("Effects/Dust", Engine::Vector3{});
    Engine::ParticleEmitter* system = effect->InternalParticleSystems()[0].Get();
    EXPECT_TRUE(system->IsEmitting());
    Steps(2);
    EXPECT_GT(system->ParticleCount(), 0);
    effect->ClearAllParticles();
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticlePoolTest, UnscaledPlayerKeepsParticlesMovingInAPause) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Confetti");
    auto* plain = object->AddComponent<Engine::ParticleEmitter>();
    Engine::SceneObject* other = Engine::SceneObject::Create("Smoke");
    auto* paused = other->AddComponent<Engine::ParticleEmitter>();
    host->SetTimeScale(0.0f);
    object->AddComponent<ParticleSystemTimescalePlayer>();
    Steps(4);
    EXPECT_GT(plain->ParticleCount(), 0);
    EXPECT_EQ(paused->ParticleCount(), 0);
    // Outside a pause it runs at the normal rate, not advanced twice.
    host->SetTimeScale(1.0f);
    Engine::SceneObject* twin = Engine::SceneObject::Create("Twin");
    auto* reference = twin->AddComponent<Engine::ParticleEmitter>();
    // Takes the emitter back to time zero, so that it and the newly made twin count the same four
    // steps.
    plain->Simulate(0.0f, true, true);
    Steps(4);
    EXPECT_EQ(plain->ParticleCount(), reference->ParticleCount());
    // Disabled: back on game time.
    object->GetComponent<ParticleSystemTimescalePlayer>()->SetEnabled(false);
    EXPECT_FALSE(plain->unscaledTime);
}

} // namespace
