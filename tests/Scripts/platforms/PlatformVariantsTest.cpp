// The platform variants: decoration particles in their activity window, water splashes and
// their pool, and the mole's tunnel ground.

#include "Engine/objects/Find.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/physics/Shapes2D.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/platforms/PlatformMole.h"
#include "Scripts/platforms/PlatformParticleController.h"
#include "Scripts/platforms/PlatformWater.h"
#include "Scripts/effects/WaterSplashEffect.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"

namespace GameTests {
namespace {

using Quabb::EventQueue;
using Quabb::PlatformTypes;
using Quabb::PlayerForms;

class PlatformVariantsTest : public GameFixture {
protected:
    static constexpr float kStep = 1.0f / 64.0f;

    void SetUp() override {
        GameFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        host->Step(kStep);
    }

    static void At(float x) { EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(x, 0.0f, 0.0f)); }

    // How many systems of the controller emit; -1 when they disagree.
    static int Emitting(const Quabb::PlatformParticleController& controller) {
        int on = 0;
        for (const Engine::Ref<Engine::ParticleEmitter>& ref : controller.ps)
            if (ref->EmissionEnabled()) ++on;
        return on;
    }

    // The splash objects the pool has made, in use or not.
    static int SplashesMade() {
        const PoolManagement::SimpleGameObjectPool* pool = PoolManagement::ObjectPool::PoolOf(
            PoolManagement::ObjectPool::GetGameObject(Quabb::WaterSplashEffect::TemplatePath));
        return pool != nullptr ? pool->Count() : 0;
    }
    static int ActiveSplashes() {
        return static_cast<int>(Engine::FindComponents<Quabb::WaterSplashEffect>().size());
    }
};

TEST_F(PlatformVariantsTest, DecorationParticlesWakeAndSleepWithTheActivityWindow) {
    Quabb::Platform* water = AddPlatform(IdOf(PlatformTypes::Water), 40.0f, 0.0f, 3);
    EventQueue::NotifyOnMapLoadFinished();
    auto* controller = water->Owner().GetComponent<Quabb::PlatformParticleController>();
    ASSERT_NE(controller, nullptr);
    // One bubble stream per middle piece, the copies included.
    ASSERT_EQ(controller->ps.size(), 3u);
    EXPECT_EQ(Emitting(*controller), 0);

    struct Step {
        float x;
        int emitting;
    };
    // The window is 40 - 15 to 40 + 15.
    for (const Step s : {Step{10.0f, 0}, Step{24.9f, 0}, Step{25.0f, 3}, Step{40.0f, 3}, Step{54.0f, 3},
                         Step{55.0f, 0}, Step{30.0f, 0}}) {
        At(s.x);
        EXPECT_EQ(Emitting(*controller), s.emitting) << "x " << s.x;
    }
    // Asleep and no longer listening: going back through the window wakes nothing...
    At(10.0f);
    At(35.0f);
    EXPECT_EQ(Emitting(*controller), 0);
    // ...until a spawn arms it again.
    EventQueue::NotifyOnPlayerSpawned(Engine::Vector3(0.0f, 0.0f, 0.0f));
    At(0.0f);
    At(26.0f);
    EXPECT_EQ(Emitting(*controller), 3);
    // A spawn beyond the window wakes and sleeps in the same step.
    EventQueue::NotifyOnPlayerSpawned(Engine::Vector3(100.0f, 0.0f, 0.0f));
    At(100.0f);
    EXPECT_EQ(Emitting(*controller), 0);
    // Laid out again (an endless platform reused further on), it follows its new place.
    water->Owner().GetTransform().SetPosition(Engine::Vector3(200.0f, 0.0f, 0.0f));
    water->Size(2);
    controller->TakeParticleSystems();
    EXPECT_EQ(controller->ps.size(), 3u);
    At(180.0f);
    At(186.0f);
    EXPECT_EQ(Emitting(*controller), 3);
}

TEST_F(PlatformVariantsTest, WaterSplashesOnceInAndOnceOutAndTheSplashGoesBackToItsPool) {
    // Walkable from 0 to 5: the splashes rise past 1 (in) and past 4 (out).
    auto* water = static_cast<Quabb::PlatformWater*>(AddPlatform(IdOf(PlatformTypes::Water), 0.0f, 0.0f, 3));
    At(0.5f);
    EXPECT_EQ(ActiveSplashes(), 0);
    At(1.2f);
    ASSERT_EQ(ActiveSplashes(), 1);
    Quabb::WaterSplashEffect* first = Engine::FindComponent<Quabb::WaterSplashEffect>();
    EXPECT_FLOAT_EQ(first->cachedTransform().Position().x, 1.0f);
    EXPECT_FALSE(water->watchingForFall);
    At(2.0f);
    EXPECT_EQ(ActiveSplashes(), 1);

    // The drops fall and the splash returns to its pool, its return job done.
    for (int i = 0; i < 64 * 2; ++i)
        host->Step(kStep);
    EXPECT_EQ(ActiveSplashes(), 0);
    EXPECT_FALSE(first->DespawnUnsafeToken.IsRunning());
    // Back in the pool it hears nothing more: more frames leave it where it is.
    for (int i = 0; i < 64; ++i)
        host->Step(kStep);
    EXPECT_FALSE(first->Owner().ActiveInTree());

    At(4.2f);
    EXPECT_EQ(ActiveSplashes(), 1);
    EXPECT_TRUE(water->watchingForFall);
    // Out of the water, and past it: nothing more until the platform is laid out again.
    At(4.5f);
    At(7.0f);
    EXPECT_EQ(ActiveSplashes(), 1);

    // Many splashes are served by the same few objects.
    auto round = [&] {
        water->Size(3);
        At(1.5f);
        At(4.5f);
        for (int i = 0; i < 64 * 2; ++i)
            host->Step(kStep);
    };
    round();
    const int made = SplashesMade();
    for (int i = 0; i < 20; ++i)
        round();
    EXPECT_EQ(SplashesMade(), made);
    EXPECT_LE(made, 3);
    EXPECT_EQ(ActiveSplashes(), 0);
}

TEST_F(PlatformVariantsTest, MoleGroundIsSolidOnlyForAMole) {
    auto* mole =
        static_cast<Quabb::PlatformMole*>(AddPlatform(IdOf(PlatformTypes::Minefield), 0.0f, 0.0f, 3));
    // The start slope, the middle pieces (copies included) and the end slope.
    ASSERT_EQ(mole->MoleCollider.size(), 5u);
    auto solid = [&] {
        int on = 0;
        for (const auto& edge : mole->MoleCollider)
            if (edge->IsActiveAndEnabled()) ++on;
        return on;
    };
    EXPECT_EQ(solid(), 0);
    // Any other form walks the straight surface line.
    float remainder = 2.5f;
    EXPECT_NEAR(mole->Move(remainder).y, 0.0f, 1e-4f);

    EventQueue::NotifyOnPlayerFormChanged(PlayerForms::Humanoid, PlayerForms::Mole, true);
    EXPECT_EQ(solid(), 5);
    // A mole walks down into the tunnel, along it and up again at the end.
    struct Case {
        float along, y;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, -0.35f}, Case{2.5f, -0.7f}, Case{4.5f, -0.35f}}) {
        remainder = c.along;
        EXPECT_NEAR(mole->Move(remainder).y, c.y, 1e-3f) << "along " << c.along;
    }
    EventQueue::NotifyOnPlayerFormChanged(PlayerForms::Mole, PlayerForms::Spider, true);
    EXPECT_EQ(solid(), 0);
    remainder = 2.5f;
    EXPECT_NEAR(mole->Move(remainder).y, 0.0f, 1e-4f);
    // Switched off, it stops listening.
    mole->Owner().SetActive(false);
    EventQueue::NotifyOnPlayerFormChanged(PlayerForms::Spider, PlayerForms::Mole, true);
    for (const auto& edge : mole->MoleCollider)
        EXPECT_FALSE(edge->Enabled());
}

} // namespace
} // namespace GameTests
