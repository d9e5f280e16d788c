// The lesson's controller on a map built in code: where it runs at all, and what a press that
// is not the asked-for form does during the standstill.

#include "Scripts/tutorial/TutorialController.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/player/InputController.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/HighlightPromoGUI.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

namespace GameTests {
namespace {

using Quabb::EventQueue;
using Quabb::PlatformTypes;
using Quabb::PlayerForms;
using Quabb::QuabbDataController;
using Quabb::TutorialController;

float TutorialFactor() {
    bool has = false;
    float value = 1.0f;
    GameManager::GetTimeScaleModifier(TutorialController::TIME_TUTORIAL, has, value);
    return has ? value : 1.0f;
}

class TutorialControllerTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // Start, two grounds, the water, a ground and the finish, with room for the slow-down.
        AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
        AddPlatform(IdOf(PlatformTypes::Standard), 7.0f);
        AddPlatform(IdOf(PlatformTypes::Standard), 14.0f);
        AddPlatform(IdOf(PlatformTypes::Water), 21.0f);
        AddPlatform(IdOf(PlatformTypes::Standard), 28.0f);
        AddPlatform(Quabb::TerrainTemplates::FinishID, 35.0f);
    }
    void TearDown() override {
        TutorialController::Instance().Release();
        RunFixture::TearDown();
    }
    // Set-up as the game controller does it for `level`, then the spawn.
    void Begin(int level) {
        Quabb::AppController::CurrentLevel = level;
        Spawn();
        TutorialController::Instance().Intialize(nullptr, player);
    }
    bool Standstill() { return TutorialFactor() == 0.0f && !Quabb::InputController::isPaused; }
};

TEST_F(TutorialControllerTest, RunsOnlyOnMapZeroWhileNotSeen) {
    struct Case {
        int level;
        bool seen;
        bool runs;
    };
    const Case cases[] = {{0, false, true}, {0, true, false}, {1, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.seen ? " seen" : " not seen"));
        QuabbDataController::ResetTutorials();
        if (c.seen) QuabbDataController::MarkTutorialCompleted(TutorialController::TUTORIAL_INDEX);
        Begin(c.level);
        EXPECT_EQ(TutorialController::Instance().tutorialRoutine.IsRunning(), c.runs);
        EXPECT_EQ(RunUntil([&] { return TutorialFactor() < 1.0f; }, 12.0f), c.runs);
        TutorialController::Instance().Release();
        GameManager::RemoveTimeScaleModifier(TutorialController::TIME_TUTORIAL);
        Quabb::InputController::isPaused = false;
    }
}

TEST_F(TutorialControllerTest, AWrongPressInTheStandstillChangesTheFormAndNotTheLesson) {
    Begin(0);
    ASSERT_TRUE(RunUntil([&] { return Standstill(); }, 10.0f));
    EXPECT_EQ(player->currentPlatformIndex(), 2);
    EXPECT_FALSE(player->isLanded());
    EXPECT_EQ(TutorialController::Instance().requestFormSelection, PlayerForms::Fish);

    EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Balloon, 1);
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Balloon);
    EXPECT_EQ(TutorialController::Instance().selectedForm, PlayerForms::Balloon);
    RunFor(0.5f);
    EXPECT_EQ(TutorialFactor(), 0.0f);
    EXPECT_FALSE(QuabbDataController::IsTutorialCompleted(TutorialController::TUTORIAL_INDEX));

    EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Fish, 3);
    EXPECT_TRUE(QuabbDataController::IsTutorialCompleted(TutorialController::TUTORIAL_INDEX));
    // Time runs again: the factor keeps the value 1 once the speed-up is over.
    RunFor(1.5f);
    bool has = false;
    float value = 0.0f;
    GameManager::GetTimeScaleModifier(TutorialController::TIME_TUTORIAL, has, value);
    EXPECT_TRUE(has);
    EXPECT_EQ(value, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return player->currentPlatformIndex() == 3; }, 5.0f));
    EXPECT_FALSE(player->isDead());
}

class ReadyVideos : public Quabb::IRewardedVideos {
public:
    bool IsReady() override { return true; }
    void Show(std::string_view, std::function<void(bool)> onFinish) override { onFinish(false); }
};

// The first map begins without the bar and without the highlight offer; once the lesson is
// seen, map 0 starts like any other.
TEST_F(TutorialControllerTest, TheLevelStartTakesTheBarAndTheOfferAwayOnlyForTheLesson) {
    ReadyVideos videos;
    Quabb::AdManager::SetRewardedVideos(&videos);
    Quabb::UI::ActionbarGUI* bar = Quabb::UI::ActionbarGUI::CreateGUI("GUI/ActionbarGUI");
    bar->InitGUI(nullptr);
    Quabb::UI::HighlightPromoGUI* offer = Quabb::UI::HighlightPromoGUI::Instance();
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "not seen");
        QuabbDataController::ResetTutorials();
        if (seen) QuabbDataController::MarkTutorialCompleted(TutorialController::TUTORIAL_INDEX);
        bar->ShowGUI(false);
        offer->Initialize();
        Begin(0);
        ASSERT_TRUE(offer->IsShown()) << "the spawn at the start offers the highlight";
        EventQueue::NotifyOnLevelStarted(0);
        EXPECT_EQ(bar->isActive(), seen);
        EXPECT_EQ(offer->IsShown(), seen);
        offer->Release();
        TutorialController::Instance().Release();
    }
    // The local source goes before the game does.
    Quabb::AdManager::SetRewardedVideos(nullptr);
}

// In the humanoid's standstill a fish is a wrong press like any other: it neither ends the
// lesson nor lets time run again.
TEST_F(TutorialControllerTest, AFishPressedWhileTheHumanoidIsAskedForIsAWrongPress) {
    Begin(0);
    ASSERT_TRUE(RunUntil([&] { return Standstill(); }, 10.0f));
    EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Fish, 3);
    ASSERT_TRUE(RunUntil([&] { return player->currentPlatformIndex() == 3 && !player->isLanded(); }, 10.0f));
    ASSERT_TRUE(RunUntil([&] { return Standstill(); }, 3.0f));
    EXPECT_EQ(TutorialController::Instance().requestFormSelection, PlayerForms::Humanoid);
    EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Balloon, 1);
    EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Fish, 3);
    RunFor(0.5f);
    EXPECT_EQ(TutorialFactor(), 0.0f);
    EXPECT_TRUE(TutorialController::Instance().tutorialRoutine.IsRunning());
    EventQueue::NotifyOnActionBarButtonPressed(PlayerForms::Humanoid, 0);
    RunFor(0.1f);
    EXPECT_FALSE(TutorialController::Instance().tutorialRoutine.IsRunning());
    ASSERT_TRUE(RunUntil([&] { return player->HasFinished(); }, 10.0f));
    EXPECT_FALSE(player->isDead());
}

} // namespace
} // namespace GameTests
