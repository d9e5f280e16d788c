// The game's own state belongs to one game: whatever a game leaves behind, the next host
// starts with none of it.

#include "ExternalAndroid/input/AndroidInputChecker.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/InputController.h"
#include "Scripts/scoring/ActionbarLayout.h"
#include "Scripts/scoring/PhaseController.h"
#include "Scripts/scoring/QuabbAssistController.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/screens/ConfirmationGUI.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/services/DebugLogs.h"
#include "Scripts/services/LogoWaitFlags.h"
#include "Scripts/services/QuabbLeaderboardHelper.h"
#include "Scripts/tutorial/TutorialController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace GameTests {
namespace {

using namespace Quabb;

// Does nothing when called; only its presence in the event list is of interest.
class StartListener : public IOnLevelStartedListener {
public:
    void OnLevelStarted(int) override {}
};

// A video source that is always ready and reports success at once, so it needs no frames or
// network.
class ReadyVideos : public IRewardedVideos {
public:
    bool IsReady() override { return true; }
    void Show(std::string_view, std::function<void(bool)> onFinish) override { onFinish(true); }
};

// One kind of state, with a way to set it and a way to look for it. The second function is also
// expected to say no before the change of game, so it must look at the same state that the first
// one sets.
struct LeftBehind {
    const char* name;
    // Leaves the state in the first game.
    std::function<void()> leave;
    // Whether the next game starts without it.
    std::function<bool()> clean;
};

class NextGameStateTest : public ScreenFixture {
protected:
    // The next game, with the game's screens to build from.
    void NextScreenGame() {
        // The new game comes first, so that the templates and the event system are set up in it
        // and not in the one that is ending. The dialog case runs after several such changes and
        // needs both.
        NextGame();
        RegisterScriptsTemplates();
        Vexo::UI::SharedEventSystem::Initilize();
    }
};

// Runs all cases in one test, one after the other, so the game that follows one case is the first
// game of the next. New static state of the game belongs in this table, with a leave value that
// differs from its start value.
TEST_F(NextGameStateTest, StateSetUnderOneHostIsGoneUnderTheNext) {
    // Outlive both games, so that nothing dangles if a case fails.
    StartListener listener;
    ReadyVideos videos;
    const std::vector<LeftBehind> cases = {
        {"a queued event listener", [&] { EventQueue::OnLevelStartedListeners().Add(&listener); },
         [] { return EventQueue::OnLevelStartedListeners().Length == 0; }},
        {"the map's platforms and phases",
         [] {
             // An empty reference is enough, since only the length of the list is looked at.
             MapController::PlatformList().Add(Engine::Ref<Platform>());
             // A map without content suffices too: the next game must hold no map at all, not
             // merely an empty one.
             PhaseController::Reset(std::make_shared<MapData>());
         },
         [] { return MapController::PlatformList().Length == 0 && PhaseController::data() == nullptr; }},
        {"the score of the run",
         [] {
             // Changes a score and an index, both of which start at 0, so any other value shows
             // that they were kept.
             ScoreController::Instance().MaxPossibleScore = 900;
             ScoreController::Instance().currentPlatformIndex = 4;
         },
         [] {
             return ScoreController::Instance().MaxPossibleScore == 0 &&
                    ScoreController::Instance().currentPlatformIndex == 0;
         }},
        {"the form assist and the lesson",
         [] {
             // Covers three separate holders: the assist's index, the lesson's selected form and
             // the lesson's static list of coming platforms.
             QuabbAssistController::Instance().currentPlatformIndex = 3;
             TutorialController::Instance().selectedForm = PlayerForms::Fish;
             TutorialController::NextPlatformTypes().Add(PlatformTypes::Water);
         },
         [] {
             return QuabbAssistController::Instance().currentPlatformIndex == 0 &&
                    TutorialController::Instance().selectedForm == PlayerForms::None &&
                    TutorialController::NextPlatformTypes().Length == 0;
         }},
        {"a pooled dialog",
         [this] {
             // A dialog enters the pool only when it is hidden, so it has to be requested, shown
             // and hidden. The frame in between runs it while it is open.
             UI::ConfirmationGUI* dialog = UI::ConfirmationGUI::Request();
             dialog->Show(nullptr);
             Step();
             dialog->Hide();
             // Makes sure that there is a pooled dialog to lose; otherwise the check in the next
             // game would prove nothing.
             EXPECT_EQ(UI::ConfirmationGUI::PoolSize(), 1);
         },
         [] { return UI::ConfirmationGUI::PoolSize() == 0; }},
        {"the shared flags of the map",
         [] {
             // Every value here differs from its start value, which the check below spells out.
             GameState::LastFinishedLevel = 4;
             GameState::IsEndlessMode = GameState::IsInGame = GameState::CheatMode = true;
             GameState::IsPaused(true);
             GameState::hasHighlight(true);
             AppController::CurrentLevel = 3;
             InputController::isPaused = true;
             ActionbarLayout::HideUnused = true;
             LogoWaitFlags::isWaitingForLogin = LogoWaitFlags::isWaitingForMapDownload = true;
             DebugLogs::logLevel = LogLevel::None;
         },
         [] {
             // The start values are not all zero or false: the last finished level begins at -2,
             // the current level at -1, and the log level at its named default.
             return GameState::LastFinishedLevel == -2 && !GameState::IsEndlessMode && !GameState::IsInGame &&
                    !GameState::CheatMode && !GameState::IsPaused() && !GameState::hasHighlight() &&
                    AppController::CurrentLevel == -1 && !InputController::isPaused &&
                    !ActionbarLayout::HideUnused && !LogoWaitFlags::isWaitingForLogin &&
                    !LogoWaitFlags::isWaitingForMapDownload && DebugLogs::logLevel == DebugLogs::DefaultLevel;
         }},
        {"the video source", [&] { AdManager::SetRewardedVideos(&videos); },
         [] { return !AdManager::HasRewardedVideos(); }},
        {"the unlocks seen and the leaderboard rows",
         [] {
             // One entry in each holder is enough, because the check asks only whether each is
             // empty.
             MainMenuController::LockAnimationSeen().insert(2);
             QuabbLeaderboardHelper::CachedElements.push_back({});
             QuabbLeaderboardHelper::CachedLeaderboards.TopNode.emplace();
         },
         [] {
             return MainMenuController::LockAnimationSeen().empty() &&
                    QuabbLeaderboardHelper::CachedElements.empty() &&
                    !QuabbLeaderboardHelper::CachedLeaderboards.TopNode;
         }},
        {"the back button's action", [] { AndroidInputChecker::OnBackButtonPressed() = [] {}; },
         [] { return !AndroidInputChecker::OnBackButtonPressed(); }},
    };
    for (const LeftBehind& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        // Guards against a check that passes for the wrong reason: if the state never showed in
        // the first game, its absence in the next would mean nothing.
        EXPECT_FALSE(c.clean()) << "the first game holds it";
        // Ends the first game and starts the next; nothing between this line and the check may set
        // the state again.
        NextScreenGame();
        EXPECT_TRUE(c.clean());
    }
}

} // namespace
} // namespace GameTests
