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
#include "support/PanelWatch.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/TouchScript.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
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


// The answer comes inside Show itself, so the effect of a Revive click can be checked on the next
// line without stepping a frame. The flag is read when Show is called: changing it between two
// clicks gives a watched video first and an abandoned one second.
class AnsweringVideos : public Quabb::IRewardedVideos {
public:
    bool watched = true;
    bool IsReady() override { return true; }
    void Show(std::string_view, std::function<void(bool)> onFinish) override { onFinish(watched); }
};

// Keeps the level numbers in the order they were announced. Comparing the whole list with {1}
// therefore fails on a missing start as well as on a start announced twice.
class LevelJournal : public Quabb::IOnLevelStartedListener {
public:
    std::vector<int> started;
    void OnLevelStarted(int level) override { started.push_back(level); }
};

class GameRunTest : public AppTest {
protected:
    // The listener goes in before a test calls Play, because the level start is announced while
    // the map is being entered. The list holds the address of a member of this fixture, so
    // TearDown has to take it out again.
    void SetUp() override {
        AppTest::SetUp();
        UseGameScenes();
        watch = std::make_unique<GameTests::PanelWatch>();
        Quabb::EventQueue::OnLevelStartedListeners().Add(&levels);
    }
    void TearDown() override {
        Quabb::EventQueue::OnLevelStartedListeners().Remove(&levels);
        // A visit still running lets go of this test's panels before they are gone.
        if (Quabb::GameController* game = AppController::CurrentGame()) game->Release();
        watch.reset();
        AppTest::TearDown();
    }

    // The condition is looked at after each step, so at least one frame passes even if it already
    // holds; false means that `limit` frames went by without it. With `pressing` given, the bot
    // may choose a form before every frame. Without it nobody chooses, which is how the tests
    // below let the character die.
    template <class Done> bool StepUntil(Done done, int limit = 20000, PlayerController* pressing = nullptr) {
        for (int frame = 0; frame < limit; ++frame) {
            if (pressing != nullptr) GameTests::PressForNextPlatform(*pressing);
            Step();
            if (done()) return true;
        }
        return false;
    }

    // Held by pointer so that it can be made after the base set-up and destroyed before the base
    // tear-down, which a plain member could not do.
    std::unique_ptr<GameTests::PanelWatch> watch;
    LevelJournal levels;
};

TEST_F(GameRunTest, AStoryMapIsPlayedFromTheSpawnToItsFinish) {
    PlayerController& player = Play(1);
    ASSERT_NE(AppController::CurrentGame(), nullptr);
    EXPECT_EQ(AppController::CurrentGame()->PlayerC(), &player);
    EXPECT_EQ(AppController::CurrentGame()->ActionBarController(),
              &Quabb::StoryModeActionBarController::Instance());
    EXPECT_EQ(levels.started, std::vector<int>{1});
    ASSERT_NE(GameTests::PanelWatch::Ingame(), nullptr);
    EXPECT_NE(GameTests::PanelWatch::Score(), nullptr);
    EXPECT_TRUE(GameTests::PanelWatch::Ingame()->isActive());
    EXPECT_TRUE(GameState::IsInGame);
    EXPECT_FALSE(GameState::IsEndlessMode);
    EXPECT_TRUE(player.isLanded());
    EXPECT_EQ(player.currentPlatformIndex(), 0);

    // Made after the spawn, so what it counts belongs to the run from here on and not to the entry
    // into the map.
    GameTests::RunRecorder recorder;
    ASSERT_TRUE(StepUntil([&] { return recorder.levelEnds > 0; }, 20000, &player));
    // Read in the very frame the end was noticed, before more frames run, because the finish rise
    // is measured from this height.
    const float endedAt = player.cachedTransform().Position().y;
    // Long enough for the whole 1.5 s rise, and it gives a second, unwanted level end the time to
    // show up in the count below.
    Step(120);
    EXPECT_EQ(recorder.levelEnds, 1);
    EXPECT_EQ(recorder.deaths, 0);
    EXPECT_TRUE(GameTests::PanelWatch::ResultShown());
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
    EXPECT_GT(player.cachedTransform().Position().y, endedAt + 2.5f);

    // Leaving lets go of every registration.
    Quabb::GameController* game = AppController::CurrentGame();
    AppController::LoadMainMenu();
    EXPECT_TRUE(game->IsReleased());
    EXPECT_FALSE(
        Quabb::EventQueue::OnPlayerFormChangedListeners().Contains(&Quabb::ScoreController::Instance()));
    EXPECT_FALSE(Quabb::EventQueue::OnCurrentPlatformIndexChangedListeners().Contains(
        &Quabb::StoryModeActionBarController::Instance()));
    EXPECT_EQ(AppController::CurrentGame(), nullptr);
    // A restart of a living character counts as a death, as the restart test below shows. The
    // count staying at 0 therefore proves that the released game no longer hears the pause
    // buttons.
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Restart);
    EXPECT_EQ(recorder.deaths, 0);
    EXPECT_TRUE(RunUntilScene("MainMenu"));
}

TEST_F(GameRunTest, AnEndlessVisitLoadsNoMap) {
    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    // The map number -1 asks for the endless mode instead of a story map; the action bar
    // controller and the empty map data below follow from that choice.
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
    // An endless run makes no score board.
    EXPECT_EQ(GameTests::PanelWatch::Score(), nullptr);
}

TEST_F(GameRunTest, RestartOfALivingCharacterExplodesAndStartsAgain) {
    PlayerController& player = Play(2);
    Step(64);
    GameTests::RunRecorder recorder;
    // A living character is first killed, with the fan as the cause, and comes back some frames
    // later, hence the wait of up to 200 frames. This death opens no pause panel and leaves the
    // death counter at 0.
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Restart);
    EXPECT_EQ(recorder.deathCause, PlatformTypes::Ventillator);
    EXPECT_FALSE(GameState::IsFirstDeath);
    EXPECT_TRUE(StepUntil([&] { return !player.isDead(); }, 200));
    EXPECT_EQ(player.currentPlatformIndex(), 0);
    EXPECT_EQ(watch->pause.shows, 0);
    EXPECT_EQ(player.deathCounter, 0);
}

TEST_F(GameRunTest, RestartAfterADeathSpawnsAtOnce) {
    PlayerController& player = Play(2);
    GameTests::RunRecorder recorder;
    // Nobody picks a form: the first platform needing one kills.
    ASSERT_TRUE(StepUntil([&] { return watch->pause.shows > 0; }));
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Restart);
    // No frame lies between the click and this check: a dead character respawns within the click.
    // The death count stays at 1, because this restart kills nobody.
    EXPECT_FALSE(player.isDead());
    EXPECT_EQ(player.currentPlatformIndex(), 0);
    EXPECT_EQ(recorder.deaths, 1);
    EXPECT_GE(watch->pause.hides, 1);
}

TEST_F(GameRunTest, ReviveComesBackWhereTheCharacterDiedOrGoesToTheMenu) {
    AnsweringVideos videos;
    Quabb::AdManager::SetRewardedVideos(&videos);
    PlayerController& player = Play(2);
    ASSERT_TRUE(StepUntil([&] { return watch->pause.shows > 0; }));
    EXPECT_TRUE(GameState::IsFirstDeath);
    // Remembered before the click, because a revive has to keep this platform while a restart
    // would go back to platform 0.
    const int reached = player.currentPlatformIndex();
    // The video answers at once, so the revive and the reopening of the panel are both done when
    // this call returns. That is why the panel's count is already 2: one showing for the death and
    // one over the revived run.
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Revive);
    EXPECT_FALSE(player.isDead());
    EXPECT_EQ(player.currentPlatformIndex(), reached);
    EXPECT_TRUE(GameState::IsPauseMode);
    EXPECT_TRUE(GameState::IsFromVideo);
    EXPECT_FALSE(GameState::IsFirstDeath);
    EXPECT_EQ(watch->pause.shows, 2);
    // The panel is open again over the revived run: continue it.
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Continue);
    EXPECT_FALSE(GameState::IsPaused());

    videos.watched = false;
    // Two showings are already counted, so the third one marks the next death. Waiting for more
    // than 0 would succeed after a single frame, with the character still alive.
    ASSERT_TRUE(StepUntil([&] { return watch->pause.shows > 2; }));
    Quabb::EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Revive);
    EXPECT_TRUE(LoadingHandler::IsLoading());
    EXPECT_TRUE(RunUntilScene("MainMenu"));
}

TEST_F(GameRunTest, ExitEndsTheMapUncompletedAndTheUnusedTypeDoesNothing) {
    PlayerController& player = Play(2);
    GameTests::RunRecorder recorder;
    // Stands in for an open pause panel by stopping the time under the pause key. The exit has to
    // remove this factor, which is looked up again below.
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
    // The sign tells how the map ended: leaving map 2 gives -2, while finishing map 1 in the first
    // test gives 1.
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

TEST_F(GameRunTest, AClickOrANumberKeyOnTheActionBarChoosesTheFormInTheAir) {
    PlayerController& player = Play(1);
    // Past the first phase the bar shows the humanoid in slot 0 and the fish in slot 3.
    ASSERT_TRUE(StepUntil([&] { return player.currentPlatformIndex() >= 3; }, 20000, &player));
    Quabb::UI::ActionbarGUI* bar = Quabb::UI::ActionbarGUI::currentGUI();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Slot(3)->Interactable);
    const Quabb::PlayerForms fish = bar->Slot(3)->ButtonForm();
    // Stepped without the bot, so that no form is chosen on the way and the tap below is what
    // changes it.
    ASSERT_TRUE(StepUntil([&] { return !player.isLanded(); }));
    Engine::Vector3 corners[4];
    bar->Slot(3)->Owner().GetRectangleTransform()->GetWorldCorners(corners);
    Engine::TouchScript mouse(Quabb::kFrameTime);
    const Quabb::PlayerForms before = player.currentPlayerForm;
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the button: x
    // values of 100 and 140 give a tap at 120.
    mouse.Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    EXPECT_EQ(player.currentPlayerForm, fish);
    EXPECT_NE(before, fish);
    // The keys count the buttons in use: 1 the humanoid, 2 the fish.
    Engine::Input::QueueKeyDown(Engine::Key::Digit1);
    Step();
    EXPECT_EQ(player.currentPlayerForm, Quabb::PlayerForms::Humanoid);
    Engine::Input::QueueKeyDown(Engine::Key::Digit2);
    Step();
    EXPECT_EQ(player.currentPlayerForm, fish);
}

TEST_F(GameRunTest, TheCKeyFinishesTheMap) {
    PlayerController& player = Play(1);
    GameTests::RunRecorder recorder;
    // The key goes straight to the player and not through the input queue, so the level end is
    // counted without stepping a frame.
    player.OnKeyDown(Engine::Key::C);
    EXPECT_EQ(recorder.levelEnds, 1);
}

} // namespace
} // namespace AppTests
