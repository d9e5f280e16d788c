// Scripted runs of the character over small maps built in code.

#include "Engine/core/Random.h"
#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/LineDrawer.h"
#include "Engine/render/StateAnimator.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/player/AnimFormChangeListener.h"
#include "Scripts/app/AppController.h"
#include "Scripts/effects/DeathEffectController.h"
#include "support/PanelWatch.h"
#include "Scripts/hazards/KillTrigger.h"
#include "Scripts/data/PlatformData.h"
#include "Scripts/player/PlayerAnimatorController.h"
#include "Scripts/player/PlayerSpeedController.h"
#include "Scripts/hazards/TurretfieldTurret.h"
#include "Scripts/data/QuabbDataController.h"
#include "support/RunFixture.h"

#include <cmath>
#include <numbers>

namespace GameTests {
namespace {

using Quabb::PlatformTypes;
using Quabb::PlayerController;
using Quabb::PlayerForms;


class ScriptedVideos : public Quabb::IRewardedVideos {
public:
    bool ready = true;
    bool IsReady() override { return ready; }
    void Show(std::string_view, std::function<void(bool)> onFinish) override { onFinish(true); }
};

class PlayerRunTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        watch = std::make_unique<PanelWatch>();
        Engine::Random::Seed(7);
        recorder = std::make_unique<RunRecorder>();
    }
    void TearDown() override {
        recorder.reset();
        watch.reset();
        RunFixture::TearDown();
    }

    std::unique_ptr<PanelWatch> watch;
    std::unique_ptr<RunRecorder> recorder;
};

// [start, Water, finish], each walkable over 3 units, gaps of 2.
void BuildPlatformGapPlatform() {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(IdOf(PlatformTypes::Water), 5.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 10.0f);
}

TEST_F(PlayerRunTest, APressingRunGivesTheStepsInOrderAndFinishesOnce) {
    BuildPlatformGapPlatform();
    Spawn();
    EXPECT_EQ(player->currentPlayerSpeed, 3.0f);
    // The spawn fall: 3 units above the start, 3 s down, then the landing test.
    EXPECT_FLOAT_EQ(player->cachedTransform().Position().y, 3.0f);
    RunFor(1.5f);
    EXPECT_NEAR(player->cachedTransform().Position().y, 1.5f, 0.05f);
    EXPECT_FALSE(player->isLanded());
    const bool ended = RunUntil([&] { return recorder->levelEnds > 0; }, 20.0f, /*pressing*/ true);
    ASSERT_TRUE(ended);
    RunFor(3.0f, true);

    const std::vector<std::string> expected = {"index 0", "form 1",  "spawned",          "landed", "left 0",
                                               "form 4",  "index 1", "landed",           "left 1", "form 1",
                                               "index 2", "landed",  "ended 0 completed"};
    EXPECT_EQ(recorder->events, expected);
    EXPECT_EQ(recorder->levelEnds, 1);
    EXPECT_TRUE(PanelWatch::ResultShown());
    // A second call (a debug action) does not end the map again.
    player->OnFinishReached();
    EXPECT_EQ(recorder->levelEnds, 1);
    EXPECT_EQ(recorder->deaths, 0);
}

TEST_F(PlayerRunTest, TheJumpFollowsAnArcOfHeightOneOverTheGap) {
    BuildPlatformGapPlatform();
    Spawn();
    RunUntil([&] { return player->currentPlatformIndex() == 1; }, 10.0f, true);
    int inGap = 0;
    for (const Engine::Vector3& at : recorder->positions) {
        if (at.x <= 3.0f || at.x >= 5.0f) continue;
        ++inGap;
        const float t = (at.x - 3.0f) / 2.0f;
        EXPECT_NEAR(at.y, std::sin(t * std::numbers::pi_v<float>), 1e-4f) << "at x " << at.x;
    }
    // 2 units at 3 units a second in steps of 1/64 s.
    EXPECT_GE(inGap, 40);
}

TEST_F(PlayerRunTest, LandingInTheWrongFormKillsByTheMatrix) {
    BuildPlatformGapPlatform();
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return recorder->deaths > 0; }, 10.0f));
    EXPECT_EQ(recorder->deathCause, PlatformTypes::Water);
    // The landing test runs before the landed state is told.
    const std::vector<std::string> tail(recorder->events.end() - 4, recorder->events.end());
    const std::vector<std::string> expected = {"index 1", "form 0", "died 2 1", "landed"};
    EXPECT_EQ(tail, expected);
    EXPECT_NEAR(recorder->deathPosition.x, 5.0f, 0.06f);
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::None);
    EXPECT_EQ(PlayingCount("Assets/SFX/quabb_death_water.wav"), 1);
    const std::vector<Quabb::DeathEffectController*> effects =
        Engine::FindComponents<Quabb::DeathEffectController>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->Kind, PlatformTypes::Water);
    EXPECT_EQ(player->deathCounter, 1);
    // The pause panel opens when the effect is over.
    EXPECT_EQ(watch->pause.shows, 0);
    RunFor(1.1f);
    EXPECT_EQ(watch->pause.shows, 1);
    EXPECT_EQ(player->currentPlayerSpeed, 0.0f);
}

TEST_F(PlayerRunTest, RestartAfterADeathStartsAgainAtTheStart) {
    BuildPlatformGapPlatform();
    Spawn();
    RunUntil([&] { return recorder->deaths > 0; }, 10.0f);
    recorder->events.clear();
    player->SpawnPlayerAtStart();
    EXPECT_EQ(player->currentPlatformIndex(), 0);
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Humanoid);
    EXPECT_FLOAT_EQ(player->cachedTransform().Position().y, 3.0f);
    EXPECT_EQ(player->currentPlayerSpeed, 3.0f);
    // The start form comes back silently.
    EXPECT_EQ(PlayingCount("Assets/SFX/quabb_change_01.wav"), 0);
    ASSERT_TRUE(RunUntil([&] { return recorder->levelEnds > 0; }, 20.0f, true));
}

TEST_F(PlayerRunTest, ReviveComesBackOnTheReachedPlatformInItsForm) {
    BuildPlatformGapPlatform();
    Spawn();
    RunUntil([&] { return recorder->deaths > 0; }, 10.0f);
    RunFor(1.1f);
    ASSERT_EQ(player->currentPlatformIndex(), 1);
    recorder->events.clear();
    player->SpawnPlayer(player->timeOflanding, player->currentPlatformIndex());
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Fish);
    EXPECT_EQ(PlayingCount("Assets/SFX/quabb_change_01.wav"), 1);
    // No fall: it runs on at once from where it landed.
    EXPECT_TRUE(player->isLanded());
    EXPECT_NEAR(player->cachedTransform().Position().x, 5.0f, 0.06f);
    const std::vector<std::string> start = {"index 1", "form 4", "spawned", "landed"};
    EXPECT_EQ(recorder->events, start);
    ASSERT_TRUE(RunUntil([&] { return recorder->levelEnds > 0; }, 20.0f, true));
    // No death beyond the first one.
    EXPECT_EQ(recorder->deaths, 1);
}

TEST_F(PlayerRunTest, AWallInTheGapIsJumpedOverAndNeverStoodOn) {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(IdOf(PlatformTypes::Wall), 4.0f, 0.0f, 0);
    AddPlatform(IdOf(PlatformTypes::Standard), 6.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 11.0f);
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return recorder->levelEnds > 0; }, 20.0f, true));
    // Over the gap the bot takes the wall's form, bursts the wall, then takes the platform's.
    const std::vector<std::string> expected = {"index 0", "form 1", "spawned",          "landed", "left 0",
                                               "form 3",  "form 1", "index 2",          "landed", "left 2",
                                               "index 3", "landed", "ended 0 completed"};
    EXPECT_EQ(recorder->events, expected);
    for (const Engine::Vector3& at : recorder->positions)
        if (at.x > 3.0f && at.x < 6.0f) {
            EXPECT_NEAR(at.y, std::sin((at.x - 3.0f) / 3.0f * std::numbers::pi_v<float>), 1e-4f);
        }
}

TEST_F(PlayerRunTest, HazardKindsDoNotKillAtLanding) {
    for (const PlatformTypes kind : {PlatformTypes::Minefield, PlatformTypes::Turretfield}) {
        Quabb::MapController::PlatformList().Clear();
        AddPlatform(Quabb::TerrainTemplates::StartID, 100.0f * static_cast<float>(kind));
        Quabb::Platform* hazard = AddPlatform(IdOf(kind), 100.0f * static_cast<float>(kind) + 5.0f);
        // Only the landing rule: the mines and turrets that kill on these kinds go.
        for (Quabb::KillTrigger* mine : hazard->Owner().GetComponentsInChildren<Quabb::KillTrigger>(true))
            Engine::DestroyNow(&mine->Owner());
        for (Quabb::TurretfieldTurret* turret :
             hazard->Owner().GetComponentsInChildren<Quabb::TurretfieldTurret>(true))
            Engine::DestroyNow(&turret->Owner());
        Spawn();
        ASSERT_TRUE(
            RunUntil([&] { return player->currentPlatformIndex() == 1 && player->isLanded(); }, 10.0f));
        EXPECT_FALSE(player->isDead()) << static_cast<int>(kind);
    }
}

TEST_F(PlayerRunTest, FormsChangeOnlyInTheAir) {
    BuildPlatformGapPlatform();
    Spawn();
    RunFor(3.5f);
    ASSERT_TRUE(player->isLanded());
    recorder->events.clear();
    Quabb::EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Fish, 0);
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Humanoid);
    RunUntil([&] { return !player->isLanded(); }, 2.0f);
    Quabb::EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Humanoid, 0);
    const std::vector<std::string> nothing = {"left 0"};
    EXPECT_EQ(recorder->events, nothing);
}

TEST_F(PlayerRunTest, ADeadCharacterSlidesWithoutLandingOrFinishing) {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 3.5f);
    Spawn();
    // Killed in the air 0.3 units before the finish platform; the web's ramp slides it on for
    // 0.75 units, onto the platform.
    ASSERT_TRUE(RunUntil([&] { return player->cachedTransform().Position().x >= 3.2f; }, 10.0f));
    player->KillPlayer(false, PlatformTypes::Web);
    recorder->events.clear();
    RunFor(0.6f);
    EXPECT_GT(player->cachedTransform().Position().x, 3.6f);
    EXPECT_EQ(player->currentPlatformIndex(), 0);
    EXPECT_TRUE(recorder->events.empty()) << recorder->events.front();
    player->OnFinishReached();
    EXPECT_EQ(recorder->levelEnds, 0);
    EXPECT_FALSE(PanelWatch::ResultShown());
}

TEST_F(PlayerRunTest, ALongFrameStillLandsOnEveryPlatformOnTheWay) {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(IdOf(PlatformTypes::Water), 4.0f);
    AddPlatform(IdOf(PlatformTypes::Standard), 8.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 12.0f);
    Spawn();
    RunFor(3.1f);
    ASSERT_TRUE(player->isLanded());
    // One hitch of 3 s carries 9 units: over the water platform without a frame on it.
    host->Step(3.0f);
    EXPECT_EQ(recorder->deathCause, PlatformTypes::Water);
    EXPECT_EQ(player->currentPlatformIndex(), 1);
}

TEST_F(PlayerRunTest, RestartOfALivingCharacterGoesThroughAVentilatorDeath) {
    ScriptedVideos videos;
    Quabb::AdManager::SetRewardedVideos(&videos);
    BuildPlatformGapPlatform();
    Spawn();
    RunFor(3.5f);
    const int balancer = Quabb::QuabbDataController::DifficultyBalancer();
    player->KillPlayer(true, PlatformTypes::Ventillator);
    EXPECT_EQ(recorder->deathCause, PlatformTypes::Ventillator);
    EXPECT_EQ(PlayingCount("Assets/SFX/quabb_death_explode.wav"), 1);
    EXPECT_EQ(player->deathCounter, 0);
    EXPECT_EQ(Quabb::QuabbDataController::DifficultyBalancer(), balancer);
    // The restart reports a first death when a video is ready, as any death does.
    EXPECT_TRUE(Quabb::GameState::IsFirstDeath);
    RunFor(1.1f);
    EXPECT_EQ(watch->pause.shows, 0);
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(player->currentPlatformIndex(), 0);
    // Falling in again from 3 units above the start.
    EXPECT_GT(player->cachedTransform().Position().y, 2.0f);
    EXPECT_FALSE(player->isLanded());
}

TEST_F(PlayerRunTest, TheBalancerFallsWithDeathsAndRisesAfterAFinishWithFewDeaths) {
    struct Case {
        int deaths;
        int change;
    };
    for (const Case c : {Case{0, 3}, Case{2, 1}, Case{3, -3}}) {
        Quabb::MapController::PlatformList().Clear();
        BuildPlatformGapPlatform();
        Spawn();
        player->deathCounter = 0;
        Quabb::QuabbDataController::DifficultyBalancer(50);
        const int before = Quabb::QuabbDataController::DifficultyBalancer();
        for (int i = 0; i < c.deaths; ++i) {
            player->KillPlayer(false, PlatformTypes::Standard);
            player->SpawnPlayerAtStart();
        }
        player->OnFinishReached();
        EXPECT_EQ(Quabb::QuabbDataController::DifficultyBalancer() - before, c.change) << c.deaths;
    }
}

TEST_F(PlayerRunTest, DeathsByCauseSoundStopAndAnimation) {
    struct Case {
        PlatformTypes cause;
        const char* sound;
        PlayerForms formAfter;
        float animSpeed;
    };
    const Case cases[] = {
        {PlatformTypes::Standard, "Assets/SFX/quabb_death_std_and_wall.wav", PlayerForms::None, 1.0f},
        {PlatformTypes::Ice, "Assets/SFX/quabb_death_freezing.wav", PlayerForms::Humanoid, 0.0f},
        {PlatformTypes::ElectricField, nullptr, PlayerForms::Humanoid, 5.0f},
        {PlatformTypes::GasField, nullptr, PlayerForms::Humanoid, 3.0f},
        {PlatformTypes::Minefield, "Assets/SFX/mine_explosion.wav", PlayerForms::None, 1.0f},
    };
    for (const Case& c : cases) {
        Quabb::MapController::PlatformList().Clear();
        BuildPlatformGapPlatform();
        Spawn();
        RunFor(3.5f);
        player->KillPlayer(false, c.cause);
        EXPECT_EQ(player->currentPlayerForm, c.formAfter) << static_cast<int>(c.cause);
        EXPECT_EQ(player->AnimatorController()->AnimSpeed(), c.animSpeed) << static_cast<int>(c.cause);
        if (c.sound != nullptr) {
            EXPECT_EQ(PlayingCount(c.sound), 1) << c.sound;
        }
        RunFor(0.6f);
        EXPECT_EQ(player->currentPlayerSpeed, 0.0f) << static_cast<int>(c.cause);
        const int pausesBefore = watch->pause.shows;
        RunFor(2.5f);
        // A gas death ends in a second, exploding stage before the pause panel.
        if (c.cause == PlatformTypes::GasField) {
            EXPECT_EQ(player->currentPlayerForm, PlayerForms::None);
        }
        EXPECT_EQ(watch->pause.shows, pausesBefore + 1) << static_cast<int>(c.cause);
        player->SpawnPlayerAtStart();
    }
}

} // namespace
} // namespace GameTests

namespace GameTests {
namespace {

TEST_F(PlayerRunTest, ASpawnEndsADeathThatIsStillPlayingOut) {
    BuildPlatformGapPlatform();
    Spawn();
    RunFor(3.5f);
    player->KillPlayer(false, PlatformTypes::GasField);
    player->SpawnPlayerAtStart();
    // The gas stage would have turned the new life into None on its way to the pause panel.
    RunFor(2.5f);
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Humanoid);
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(watch->pause.shows, 0);
}

} // namespace
} // namespace GameTests

namespace GameTests {
namespace {

// [start, Water, finish] with a mole stretch: start, Minefield, Water, finish.
void BuildWithMoleGround() {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(IdOf(PlatformTypes::Minefield), 5.0f, 0.0f, 3);
    AddPlatform(IdOf(PlatformTypes::Water), 12.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 17.0f);
}

TEST_F(PlayerRunTest, TheRunningSoundFollowsTheFormAndStopsOnDeathAndFinish) {
    BuildPlatformGapPlatform();
    Spawn();
    constexpr const char* kSteps = "Assets/SFX/quabb_footstep01.wav";
    constexpr const char* kSwim = "Assets/SFX/fish_loop.wav";
    // Falling in: no running sound until the landing.
    RunFor(2.0f);
    EXPECT_EQ(PlayingCount(kSteps), 0);
    RunUntil([&] { return player->isLanded(); }, 2.0f);
    RunFor(0.1f);
    EXPECT_EQ(PlayingCount(kSteps), 1);
    // Off the platform the loop ends; on the water, as a fish, the fish's loop runs.
    RunUntil([&] { return !player->isLanded(); }, 3.0f, true);
    RunFor(0.1f, true);
    EXPECT_EQ(PlayingCount(kSteps), 0);
    RunUntil([&] { return player->currentPlatformIndex() == 1; }, 3.0f, true);
    RunFor(0.1f, true);
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Fish);
    EXPECT_EQ(PlayingCount(kSwim), 1);
    EXPECT_EQ(PlayingCount(kSteps), 0);
    // The finish: the character rises, the loop stops and stays stopped.
    ASSERT_TRUE(RunUntil([&] { return recorder->levelEnds > 0; }, 10.0f, true));
    RunFor(0.2f);
    EXPECT_EQ(PlayingCount(kSteps) + PlayingCount(kSwim), 0);
    RunFor(2.0f);
    EXPECT_EQ(PlayingCount(kSteps) + PlayingCount(kSwim), 0);

    // A death on the run stops it, and a revive on the reached platform starts it again.
    Quabb::MapController::PlatformList().Clear();
    BuildPlatformGapPlatform();
    player->SpawnPlayerAtStart();
    RunFor(3.5f);
    ASSERT_EQ(PlayingCount(kSteps), 1);
    player->KillPlayer(false, PlatformTypes::Standard);
    RunFor(0.5f);
    EXPECT_EQ(PlayingCount(kSteps), 0);
    RunFor(2.0f);
    EXPECT_EQ(PlayingCount(kSteps), 0);
    player->SpawnPlayer(player->timeOflanding, 0);
    RunFor(3.5f);
    EXPECT_EQ(PlayingCount(kSteps), 1);
}

TEST_F(PlayerRunTest, TheTrailEmitsWhileRunningOnly) {
    BuildPlatformGapPlatform();
    Spawn();
    ASSERT_FALSE(player->particleSystems.empty());
    auto emitting = [&] {
        for (const auto& system : player->particleSystems)
            if (!system->EmissionEnabled()) return false;
        return true;
    };
    EXPECT_FALSE(emitting());
    RunUntil([&] { return player->isLanded(); }, 4.0f);
    EXPECT_TRUE(emitting());
    RunUntil([&] { return !player->isLanded(); }, 3.0f, true);
    EXPECT_FALSE(emitting());
    RunUntil([&] { return player->isLanded(); }, 3.0f, true);
    EXPECT_TRUE(emitting());
    player->KillPlayer(false, PlatformTypes::Standard);
    EXPECT_FALSE(emitting());

    // Floating up from the finish, the character leaves no dust.
    player->SpawnPlayerAtStart();
    ASSERT_TRUE(RunUntil([&] { return recorder->levelEnds > 0; }, 20.0f, true));
    RunFor(0.5f);
    for (const auto& system : player->particleSystems)
        EXPECT_FALSE(system->EmissionEnabled());
}

TEST_F(PlayerRunTest, AMoleDigsATunnelLineThatASpawnClears) {
    BuildWithMoleGround();
    Spawn();
    Engine::LineDrawer* tunnel = player->MinefieldBackgroundMask.Get();
    ASSERT_NE(tunnel, nullptr);
    RunUntil([&] { return player->currentPlatformIndex() == 1; }, 8.0f, true);
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Mole);
    RunFor(1.0f, true);
    ASSERT_GT(tunnel->PositionCount(), 30);
    // Each point rides 0.35 above the character, which walks the tunnel under the surface;
    // where it comes up at the ends the line keeps under the surface.
    const Engine::Vector3 last = tunnel->GetPosition(tunnel->PositionCount() - 1);
    EXPECT_NEAR(last.y, player->cachedTransform().Position().y + 0.35f, 1e-4f);
    EXPECT_LT(player->cachedTransform().Position().y, -0.5f);
    for (int i = 0; i < tunnel->PositionCount(); ++i)
        EXPECT_LE(tunnel->GetPosition(i).y, -tunnel->StartWidth() * 0.5f + 1e-4f) << i;
    // Another form adds nothing, and the jump off the mole ground draws nothing in the air:
    // the line lies on the platform, and stays in sight while the next one is dug.
    RunUntil([&] { return player->currentPlatformIndex() == 2; }, 8.0f, true);
    const int count = tunnel->PositionCount();
    RunFor(0.5f, true);
    EXPECT_EQ(tunnel->PositionCount(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(tunnel->GetPosition(i).x, 5.0f);
        EXPECT_LE(tunnel->GetPosition(i).x, 10.0f);
    }
    EXPECT_EQ(player->PreviousTunnel(), tunnel);
    EXPECT_EQ(player->MinefieldBackgroundMask->PositionCount(), 0);
    player->SpawnPlayerAtStart();
    EXPECT_EQ(tunnel->PositionCount(), 0);
    EXPECT_EQ(recorder->deaths, 0);
}

TEST_F(PlayerRunTest, TheSavedAccessoryIsTheOneShown) {
    BuildPlatformGapPlatform();
    Spawn();
    auto shown = [&](int group) {
        int active = 0;
        for (const auto& object : player->AccessoryGroup(group))
            if (object->OwnActive()) ++active;
        return active;
    };
    for (int g = 0; g < PlayerController::AccessoryGroupCount; ++g) {
        EXPECT_EQ(player->AccessoryGroup(g).size(), 10u) << g;
        EXPECT_EQ(shown(g), 0) << g;
    }
    Quabb::QuabbDataController::AccessoriesIndex(2);
    player->Owner().SetActive(false);
    player->Owner().SetActive(true);
    for (int g = 0; g < PlayerController::AccessoryGroupCount; ++g)
        EXPECT_EQ(shown(g), g == 2 ? 10 : 0) << g;
}

TEST_F(PlayerRunTest, TheFormModelsSwitchWithTheForm) {
    BuildPlatformGapPlatform();
    Spawn();
    auto shownForm = [&] {
        PlayerForms form = PlayerForms::None;
        int shown = 0;
        for (auto* model : player->Owner().GetComponentsInChildren<Quabb::AnimFormChangeListener>(true))
            if (model->Owner().OwnActive()) {
                form = model->Form;
                ++shown;
            }
        return shown == 1 ? form : (shown == 0 ? PlayerForms::None : static_cast<PlayerForms>(-1));
    };
    // The start form appears at once, without the growing change; the others are hidden by
    // their first frame.
    host->Step(kStep);
    EXPECT_EQ(shownForm(), PlayerForms::Humanoid);
    RunUntil(
        [&] {
            return !player->isLanded() && player->currentPlatformIndex() == 0 &&
                   player->cachedTransform().Position().x > 3.2f;
        },
        6.0f);
    player->OnActionBarButtonPressed(PlayerForms::Fish, 0);
    // The old model shrinks away over 0.2 s, then the new one shows.
    RunFor(0.1f);
    EXPECT_EQ(shownForm(), PlayerForms::Humanoid);
    RunFor(0.15f);
    EXPECT_EQ(shownForm(), PlayerForms::Fish);
    EXPECT_EQ(player->AnimatorController()->Animator(),
              player->Owner()
                  .GetComponentsInChildren<Quabb::AnimFormChangeListener>(true)[3]
                  ->Owner()
                  .GetComponent<Engine::StateAnimator>());
    // A death hides every model.
    player->KillPlayer(false, PlatformTypes::Standard);
    EXPECT_EQ(shownForm(), PlayerForms::None);
}

} // namespace
} // namespace GameTests
