/*
 * Checks how many particles an emitter holds as time passes, with steps of known length in place
 * of a real clock. A fixture helper makes an emitter with round numbers, and the tests step the
 * host and compare counts. Parts of a particle still owed carry over from step to step, so the
 * steps within a test build on each other.
 */
#include "Engine/HostTestSupport.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/render/ParticleEmitter.h"

namespace {

class ParticleTest : public HostTests::HostTest {
protected:
    Engine::ParticleEmitter* Make(bool loop) {
        Engine::Random::Seed(7);
        Engine::SceneObject* object = Engine::SceneObject::Create("Sparks");
        auto* emitter = object->AddComponent<Engine::ParticleEmitter>();
        emitter->loop = loop;
        emitter->duration = 1.0f;
        emitter->startLifetime = 1.0f;
        emitter->rateOverTime = 10.0f;
        return emitter;
    }
};

TEST_F(ParticleTest, AliveCountRisesWhileEmittingAndFallsAsParticlesAge) {
    Engine::ParticleEmitter* emitter = Make(true);
    // 10 a second in steps of a quarter: 2.5 owed per step; each lives a second.
    const int expected[] = {2, 5, 7, 10, 10, 10, 10, 10};
    for (int count : expected) {
        host->Step(0.25f);
        EXPECT_EQ(emitter->ParticleCount(), count) << "after " << host->FrameCount() << " frames";
    }
    EXPECT_TRUE(emitter->IsEmitting());
}

TEST_F(ParticleTest, ASystemThatDoesNotLoopStopsEmittingAfterItsDuration) {
    Engine::ParticleEmitter* emitter = Make(false);
    // Emission ends after four steps. The steps had added 2, 3, 2 and 3 particles, and these leave
    // in the same order a second later: 10, 8, 5, 3, 0.
    const int expected[] = {2, 5, 7, 10, 8, 5, 3, 0};
    for (int count : expected) {
        host->Step(0.25f);
        EXPECT_EQ(emitter->ParticleCount(), count) << "after " << host->FrameCount() << " frames";
    }
    EXPECT_FALSE(emitter->IsAlive());
    EXPECT_FALSE(emitter->IsPlaying());
}

TEST_F(ParticleTest, StopClearEmitEmissionAndSimulate) {
    Engine::ParticleEmitter* emitter = Make(true);
    host->Step(0.5f);
    ASSERT_EQ(emitter->ParticleCount(), 5);
    emitter->Stop(true, false);
    // The oldest particles are still under their lifetime of one second here, so none may vanish
    // by age.
    host->Step(0.25f);
    EXPECT_EQ(emitter->ParticleCount(), 5) << "stopped: no new ones, the old ones live on";
    emitter->Clear();
    EXPECT_EQ(emitter->ParticleCount(), 0);
    emitter->maxParticles = 4;
    emitter->Emit(6);
    EXPECT_EQ(emitter->ParticleCount(), 4) << "never beyond the maximum";
    emitter->Clear();
    emitter->Play();
    emitter->SetEmissionEnabled(false);
    host->Step(0.5f);
    EXPECT_EQ(emitter->ParticleCount(), 0) << "emission off";
    emitter->SetEmissionEnabled(true);
    // The earlier maximum of 4 would cut the 5 expected next.
    emitter->maxParticles = 100;
    emitter->Simulate(0.5f);
    EXPECT_EQ(emitter->ParticleCount(), 5) << "a restarted simulation from nothing";
    Engine::Time::SetTimeScale(0.0f);
    host->Step(0.5f);
    EXPECT_EQ(emitter->ParticleCount(), 5) << "scaled time stands still";
    emitter->unscaledTime = true;
    // A quarter second owes 2.5 particles, so 5 becomes 7.
    host->Step(0.25f);
    EXPECT_EQ(emitter->ParticleCount(), 7) << "unscaled time goes on in a pause";
}

} // namespace
