// One visit of the game scene through the real start-up: the game controller's set-up, the
// spawn when the loading panel is gone, a story map played to its finish, the pause panel's
// buttons and the release when the scene is left.

#include "AppFixture.h"

#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/endless/EndlessMapGenerator.h"
#include "Scripts/endless/EndlessModeActionBarController.h"
#include "Scripts/app/GameController.h"
#include "Scripts/app/GamePanels.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/scoring/StoryModeActionBarController.h"
#include "support/RunBot.h"

namespace AppTests {
namespace {

using Quabb::AppController;
using Quabb::GameState;
using Quabb::PauseButtonType;
using Quabb::PlatformTypes;
using Quabb::PlayerController;

class CountingPanel : public Quabb::IGamePanel {
public:
    int inits = 0;
    int shows = 0;
    int hides = 0;
    void InitGUI(Quabb::GameController&) override { ++inits; }
    void Show(bool) override { ++shows; }
    void Hide(bool) override { ++hides; }
};

class AnsweringVideos : public Quabb::IRewardedVideos {
public:
    bool watched = true;
    bool IsReady() override { return true; }
    void Show(std::string_view, std::function<void(bool)> onFinish) override { onFinish(watched); }
};

class LevelJournal : public Quabb::IOnLevelStartedListener {
public:
    std::vector<int> started;
    void OnLevelStarted(int level) override { started.push_back(level); }
};

class GameRunTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Engine::Scenes::Register("Logo", Quabb::BuildLogoScene);
        Engine::Scenes::Register("Loading", Quabb::BuildLoadingScene);
        host->AddStartup(Engine::StartupWave::BeforeFirstScene, &Quabb::LoadingHandlerGenerated::Initialize);
        Quabb::GamePanels::Pause = &pause;
        Quabb::GamePanels::Result = &result;
        Quabb::GamePanels::Ingame = &ingame;
        Quabb::GamePanels::Score = &score;
        Quabb::EventQueue::OnLevelStartedListeners().Add(&levels);
    }
    void TearDown() override {
        Quabb::EventQueue::OnLevelStartedListeners().Remove(&levels);
        // A visit still running lets go of this test's panels before they are gone.
        if (Quabb::GameController* game = AppController::CurrentGame()) game->Release();
        // The panels are this fixture's: a game left open must not reach them from the next test.
        Quabb::GamePanels::ResetForTests();
        AppTest::TearDown();
    }

    bool RunUntilScene(std::string_view scene, int limit = 400) {
        for (int frame = 0; frame < limit; ++frame) {
            Step();
            if (Engine::Scenes::Active().Name() == scene && !LoadingHandler::IsLoading()) return true;
        }
        return false;
    }
    // Into map `id` from the main menu, until the character has landed on the start.
    PlayerController& Play(int id) {
        host->Boot();
        EXPECT_TRUE(RunUntilScene("MainMenu"));
        AppController::LoadMap(id);
        EXPECT_TRUE(RunUntilScene("GameScene"));
        PlayerController* player = PlayerController::Instance();
        for (int frame = 0; frame < 400 && !player->isLanded(); ++frame)
            Step();
        return *player;
    }
    template <class Done> bool StepUntil(Done done, int limit = 20000, PlayerController* pressing = nullptr) {
        for (int frame = 0; frame < limit; ++frame) {
            if (pressing != nullptr) GameTests::PressForNextPlatform(*pressing);
            Step();
            if (done()) return true;
        }
        return false;
    }

    CountingPanel pause, result, ingame, score;
    LevelJournal levels;
};

TEST_F(GameRunTest, AStoryMapIsPlayedFromTheSpawnToItsFinish) {
    PlayerController& player = Play(1);
    ASSERT_NE(AppController::CurrentGame(), nullptr);
    EXPECT_EQ(AppController::CurrentGame()->PlayerC(), &player);
    EXPECT_EQ(AppController::CurrentGame()->ActionBarController(),
              &Quabb::StoryModeActionBarController::Instance());
    EXPECT_EQ(levels.started, std::vector<int>{1});
    EXPECT_EQ(ingame.inits, 1);
    EXPECT_EQ(score.inits, 1);
    EXPECT_GE(ingame.shows, 1);
    EXPECT_TRUE(GameState::IsInGame);
    EXPECT_FALSE(GameState::IsEndlessMode);
    EXPECT_TRUE(player.isLanded());
    EXPECT_EQ(player.currentPlatformIndex(), 0);

    GameTests::RunRecorder recorder;
    ASSERT_TRUE(StepUntil([&] { return recorder.levelEnds > 0; }, 20000, &player));
    Step(120);
    EXPECT_EQ(recorder.levelEnds, 1);
    EXPECT_EQ(recorder.deaths, 0);
    EXPECT_EQ(result.shows, 1);
    EXPECT_FALSE(GameState::IsInGame);
    EXPECT_EQ(GameState::LastFinishedLevel, 1);
    // The run's own score and stars: the picking bot keeps every gap's 1000 on map 1.
    const Quabb::QuabbLevel* completed = Quabb::QuabbDataController::GetCompletedLevel(1);
    ASSERT_NE(completed, nullptr);
    const Quabb::ScoreController& scorer = Quabb::ScoreController::Instance();
    EXPECT_EQ(completed->Score, scorer.MaxPossibleScore);
    EXPECT_GT(completed->Score, 0);
    EXPECT_EQ(completed->Stars, 3);
    // The finish rise: 2 units a second for 1.5 s above where it ended.
    EXPECT_GT(player.cachedTransform().Position().y, 2.5f);

    // Leaving lets go of every registration.
    Quabb::GameController* game = AppController::CurrentGame();
    AppController::LoadMainMenu();
    EXPECT_TRUE(game->IsReleased());
    EXPECT_FALSE(
        Quabb::EventQueue::OnPlayerFormChangedListeners().Contains(&Quabb::ScoreController::Instance()));
    EXPECT_FALSE(Quabb::EventQueue::OnCurrentPlatformIndexChangedListeners().Contains(
        &Quabb::StoryModeActionBarController::Instance()));
    EXPECT_EQ(AppController::CurrentGame(), nullptr);
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Restart);
    EXPECT_EQ(recorder.deaths, 0);
    EXPECT_TRUE(RunUntilScene("MainMenu"));
}

TEST_F(GameRunTest, AnEndlessVisitLoadsNoMap) {
    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    AppController::LoadMap(-1);
    ASSERT_TRUE(RunUntilScene("GameScene"));
    EXPECT_TRUE(GameState::IsEndlessMode);
    ASSERT_NE(AppController::CurrentGame(), nullptr);
    EXPECT_EQ(AppController::CurrentGame()->ActionBarController(),
              &Quabb::EndlessModeActionBarController::Instance());
    // No map file: the platforms are the endless run's, from its start platform on.
    EXPECT_EQ(Quabb::MapController::CurrentMapData(), nullptr);
    ASSERT_GT(Quabb::MapController::PlatformList().Length, 0);
    EXPECT_FALSE(Quabb::MapController::PlatformList().Buffer[0]->IsReusable);
    EXPECT_TRUE(Quabb::EndlessMapGenerator::Initialized());
    EXPECT_EQ(score.inits, 0);
    EXPECT_GE(score.hides, 1);
}

TEST_F(GameRunTest, RestartOfALivingCharacterExplodesAndStartsAgain) {
    PlayerController& player = Play(2);
    Step(64);
    GameTests::RunRecorder recorder;
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Restart);
    EXPECT_EQ(recorder.deathCause, PlatformTypes::Ventillator);
    EXPECT_FALSE(GameState::IsFirstDeath);
    EXPECT_TRUE(StepUntil([&] { return !player.isDead(); }, 200));
    EXPECT_EQ(player.currentPlatformIndex(), 0);
    EXPECT_EQ(pause.shows, 0);
    EXPECT_EQ(player.deathCounter, 0);
}

TEST_F(GameRunTest, RestartAfterADeathSpawnsAtOnce) {
    PlayerController& player = Play(2);
    GameTests::RunRecorder recorder;
    // Nobody picks a form: the first platform needing one kills.
    ASSERT_TRUE(StepUntil([&] { return pause.shows > 0; }));
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Restart);
    EXPECT_FALSE(player.isDead());
    EXPECT_EQ(player.currentPlatformIndex(), 0);
    EXPECT_EQ(recorder.deaths, 1);
    EXPECT_GE(pause.hides, 1);
}

TEST_F(GameRunTest, ReviveComesBackWhereTheCharacterDiedOrGoesToTheMenu) {
    AnsweringVideos videos;
    Quabb::AdManager::SetRewardedVideos(&videos);
    PlayerController& player = Play(2);
    ASSERT_TRUE(StepUntil([&] { return pause.shows > 0; }));
    EXPECT_TRUE(GameState::IsFirstDeath);
    const int reached = player.currentPlatformIndex();
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Revive);
    EXPECT_FALSE(player.isDead());
    EXPECT_EQ(player.currentPlatformIndex(), reached);
    EXPECT_TRUE(GameState::IsPauseMode);
    EXPECT_TRUE(GameState::IsFromVideo);
    EXPECT_FALSE(GameState::IsFirstDeath);
    EXPECT_EQ(pause.shows, 2);

    videos.watched = false;
    ASSERT_TRUE(StepUntil([&] { return pause.shows > 2; }));
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Revive);
    EXPECT_TRUE(LoadingHandler::IsLoading());
    EXPECT_TRUE(RunUntilScene("MainMenu"));
}

TEST_F(GameRunTest, ExitEndsTheMapUncompletedAndTheUnusedTypeDoesNothing) {
    PlayerController& player = Play(2);
    GameTests::RunRecorder recorder;
    GameManager::AddTimeScaleModifier(AppController::TIMESCALE_PAUSESTATE, 0.0f);
    Quabb::EventQueue::NotifyOnPauseButtonClicked(static_cast<PauseButtonType>(3));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(LoadingHandler::IsLoading());
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Exit);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"ended 2 left"});
    bool has = false;
    float value = 0.0f;
    GameManager::GetTimeScaleModifier(AppController::TIMESCALE_PAUSESTATE, has, value);
    EXPECT_FALSE(has);
    EXPECT_EQ(GameState::LastFinishedLevel, -2);
    EXPECT_TRUE(LoadingHandler::IsLoading());
    EXPECT_FALSE(player.isDead());
}

TEST_F(GameRunTest, APauseMutesTheSoundEffectsAndNotTheMusic) {
    Play(2);
    GameState::IsPaused(true);
    EXPECT_TRUE(AudioManager::IsSoundEffectsMuted());
    EXPECT_FALSE(AudioManager::IsMusicMuted());
    GameState::IsPaused(false);
    EXPECT_FALSE(AudioManager::IsSoundEffectsMuted());
}

} // namespace
} // namespace AppTests

namespace AppTests {
namespace {

TEST_F(GameRunTest, DigitKeysChooseTheFormsInTheAir) {
    PlayerController& player = Play(1);
    ASSERT_TRUE(StepUntil([&] { return !player.isLanded(); }));
    struct Case {
        Engine::Key key;
        Quabb::PlayerForms form;
    };
    for (const Case c : {Case{Engine::Key::Digit4, Quabb::PlayerForms::Fish},
                         Case{Engine::Key::Digit0, Quabb::PlayerForms::LightningRod},
                         Case{Engine::Key::Digit1, Quabb::PlayerForms::Humanoid}}) {
        Engine::Input::QueueKeyDown(c.key);
        Step();
        EXPECT_EQ(player.currentPlayerForm, c.form);
    }
}

TEST_F(GameRunTest, TheCKeyFinishesTheMap) {
    PlayerController& player = Play(1);
    GameTests::RunRecorder recorder;
    player.OnKeyDown(Engine::Key::C);
    EXPECT_EQ(recorder.levelEnds, 1);
}

} // namespace
} // namespace AppTests
