// The lesson of map 0 in a played run through the real start-up: time slows to a standstill
// after the take-off, the bar points at the form to choose, a tap on the bar (through the
// pointer, never a call into the player) lets time run again, and the lesson is stored so that
// the next visit plays without it.

#include "app/AppFixture.h"

#include "Engine/loop/Time.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "Scripts/player/InputController.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/FingerGUI.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "Scripts/tutorial/TutorialController.h"
#include "app/AutoPlayer.h"
#include "support/RunBot.h"
#include "support/TestOutput.h"

#include <string>
#include <vector>

namespace AppTests {
namespace {

using Quabb::AppController;
using Quabb::EventQueue;
using Quabb::PlayerController;
using Quabb::PlayerForms;
using Quabb::TutorialController;
using Quabb::UI::ActionbarGUI;
using Quabb::UI::ActionbarGUIButtonBase;
using Quabb::UI::FingerGUI;

// The lesson's events in order: "started 2", "step 1 Fish", "finished 2".
class TutorialEvents : public Quabb::ITutorialStartedListener,
                       public Quabb::ITutorialFinishedListener,
                       public Quabb::ITutorialStepChangedListener {
public:
    std::vector<std::string> events;
    TutorialEvents() {
        EventQueue::TutorialStartedListeners().Add(this);
        EventQueue::TutorialFinishedListeners().Add(this);
        EventQueue::TutorialStepChangedListeners().Add(this);
    }
    ~TutorialEvents() override {
        EventQueue::TutorialStartedListeners().Remove(this);
        EventQueue::TutorialFinishedListeners().Remove(this);
        EventQueue::TutorialStepChangedListeners().Remove(this);
    }
    TutorialEvents(const TutorialEvents&) = delete;
    TutorialEvents& operator=(const TutorialEvents&) = delete;
    void OnTutorialStarted(int index) override { events.push_back("started " + std::to_string(index)); }
    void OnTutorialFinished(int index) override { events.push_back("finished " + std::to_string(index)); }
    void OnTutorialStepChanged(int step, int value) override {
        events.push_back("step " + std::to_string(step) + " " + std::to_string(value));
    }
};

float TutorialFactor() {
    bool has = false;
    float value = 1.0f;
    GameManager::GetTimeScaleModifier(TutorialController::TIME_TUTORIAL, has, value);
    return has ? value : 1.0f;
}

class TutorialRunTest : public PlayedRunTest {
protected:
    static ActionbarGUIButtonBase* ButtonOf(PlayerForms form) {
        BufferedList<PlayerForms> wanted(1);
        wanted.Add(form);
        ActionbarGUI* bar = ActionbarGUI::currentGUI();
        return bar != nullptr ? bar->GetFirstButton(wanted) : nullptr;
    }
    void Shot(const std::string& name) {
        EXPECT_TRUE(
            Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath("quabb_" + name + ".png")));
    }
    // From the take-off: the factor after each of the 64 frames of the slow-down's second.
    std::vector<float> FactorsOverOneSecond() {
        std::vector<float> factors;
        for (int frame = 0; frame < 64; ++frame) {
            Step();
            factors.push_back(TutorialFactor());
        }
        return factors;
    }
    static void ExpectFallsToZero(const std::vector<float>& factors) {
        ASSERT_EQ(factors.size(), 64u);
        for (std::size_t i = 1; i < factors.size(); ++i)
            EXPECT_LE(factors[i], factors[i - 1]) << "frame " << i;
        EXPECT_GT(factors.front(), 0.9f);
        EXPECT_NEAR(factors[31], 0.5f, 0.05f);
        EXPECT_EQ(factors.back(), 0.0f);
    }
};

TEST_F(TutorialRunTest, TheFirstVisitOfMapZeroTeachesTheFishThenTheHumanoidAndTheNextVisitPlaysWithout) {
    PlayerController& player = Play(0);
    TutorialEvents tutorial;
    GameTests::RunRecorder recorder;
    ActionbarGUI* bar = ActionbarGUI::currentGUI();
    ASSERT_NE(bar, nullptr);
    // The map begins without the bar.
    Step(40);
    EXPECT_FALSE(bar->isActive());
    EXPECT_FALSE(bar->Owner().ActiveInTree());

    // Standing before the first water, touch input waits for the lesson.
    ASSERT_TRUE(StepUntil([&] { return player.currentPlatformIndex() == 2; }, 1500))
        << player.currentPlatformIndex();
    Step();
    EXPECT_TRUE(Quabb::InputController::isPaused);
    ASSERT_TRUE(StepUntil([&] { return !player.isLanded(); }, 600));
    EXPECT_EQ(tutorial.events, (std::vector<std::string>{"started 2"}));
    EXPECT_TRUE(bar->isActive());
    const std::vector<float> falling = FactorsOverOneSecond();
    ExpectFallsToZero(falling);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // The standstill: input again, and the bar's fish button is pointed at.
    EXPECT_FALSE(Quabb::InputController::isPaused);
    EXPECT_EQ(tutorial.events.back(), "step 1 " + std::to_string(static_cast<int>(PlayerForms::Fish)));
    ASSERT_TRUE(FingerGUI::Initialized());
    EXPECT_TRUE(FingerGUI::Instance()->Owner().ActiveInTree());
    Step(8);
    EXPECT_NEAR(bar->BackgroundDim.Get()->GetColor().a, ActionbarGUI::BACKGROUND_FADE_ALPHA, 0.01f);
    Shot("tutorial_fish");

    // A press on the other button is no answer: the lesson goes on waiting in the standstill.
    ActionbarGUIButtonBase* humanoid = ButtonOf(PlayerForms::Humanoid);
    ActionbarGUIButtonBase* fish = ButtonOf(PlayerForms::Fish);
    ASSERT_NE(humanoid, nullptr);
    ASSERT_NE(fish, nullptr);
    Tap(humanoid->Owner());
    Step(4);
    EXPECT_EQ(TutorialFactor(), 0.0f);
    EXPECT_EQ(tutorial.events.size(), 2u);
    EXPECT_FALSE(Quabb::QuabbDataController::IsTutorialCompleted(TutorialController::TUTORIAL_INDEX));

    // The fish: the lesson is stored at once and time runs again over one second.
    Tap(fish->Owner());
    EXPECT_EQ(player.currentPlayerForm, PlayerForms::Fish);
    EXPECT_EQ(tutorial.events.back(), "finished 2");
    EXPECT_TRUE(Quabb::QuabbDataController::IsTutorialCompleted(TutorialController::TUTORIAL_INDEX));
    EXPECT_FALSE(FingerGUI::Instance()->Owner().ActiveInTree());
    Step(70);
    EXPECT_EQ(TutorialFactor(), 1.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return player.isLanded(); }, 600));
    EXPECT_EQ(player.currentPlatformIndex(), 3);
    EXPECT_FALSE(player.isDead());

    // The jump out of the water asks for the humanoid the same way.
    ASSERT_TRUE(StepUntil([&] { return !player.isLanded(); }, 600));
    EXPECT_EQ(tutorial.events.back(), "started 2");
    ExpectFallsToZero(FactorsOverOneSecond());
    EXPECT_EQ(tutorial.events.back(), "step 1 " + std::to_string(static_cast<int>(PlayerForms::Humanoid)));
    Step(8);
    Shot("tutorial_humanoid");
    Tap(ButtonOf(PlayerForms::Humanoid)->Owner());
    EXPECT_EQ(player.currentPlayerForm, PlayerForms::Humanoid);
    EXPECT_EQ(
        tutorial.events,
        (std::vector<std::string>{
            "started 2", "step 1 " + std::to_string(static_cast<int>(PlayerForms::Fish)), "finished 2",
            "started 2", "step 1 " + std::to_string(static_cast<int>(PlayerForms::Humanoid)), "finished 2"}));
    Step(70);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    // The rest of the map is an ordinary run.
    Quabb::AutoPlayer::Enabled = true;
    ASSERT_TRUE(StepUntil([&] { return recorder.levelEnds > 0; }, 4000))
        << testing::PrintToString(recorder.events);
    EXPECT_EQ(recorder.deaths, 0);
    EXPECT_EQ(recorder.events.back(), "ended 0 completed");

    // The next visit of map 0 plays without the lesson.
    Quabb::AutoPlayer::Enabled = false;
    ASSERT_TRUE(StepUntil(
        [] {
            return Quabb::UI::ResultGUI::Initialized() && Quabb::UI::ResultGUI::Instance()->IsInitialized();
        },
        600));
    Step(200);
    Quabb::UI::ResultGUI::Instance()->OnContinueButton();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    tutorial.events.clear();
    AppController::LoadMap(0);
    ASSERT_TRUE(RunUntilScene("GameScene"));
    PlayerController& again = *PlayerController::Instance();
    ASSERT_TRUE(StepUntil([&] { return again.isLanded(); }, 400));
    Step(40);
    EXPECT_TRUE(ActionbarGUI::currentGUI()->isActive()) << "the bar stays from the start";
    Quabb::AutoPlayer::Enabled = true;
    const int ends = recorder.levelEnds;
    ASSERT_TRUE(
        StepUntil([&] { return recorder.levelEnds > ends || again.currentPlatformIndex() >= 5; }, 3000));
    EXPECT_TRUE(tutorial.events.empty());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

} // namespace
} // namespace AppTests
