// The real screens in a played run: the HUD at the screen's edges, map 1 finished by taps on the action bar
// (a scripted finger, no call into the player), the pause panel after a death with its revive through the
// simulated advertising networks, and the result panel. With QUABB_SCREENSHOTS naming a
// folder, the frames a person should look at are written there.

#include "AppFixture.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "Engine/platform/Paths.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/services/ads/AdNetworks.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/TouchScript.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "ExternalShared/ui/CanvasService.h"
#include "Scripts/app/GameController.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/screens/AndroidExitGUI.h"
#include "Scripts/screens/ConfirmationGUI.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/PauseButton.h"
#include "Scripts/screens/ingame/PauseGUI.h"
#include "Scripts/screens/ingame/ProgressbarGUI.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"
#include "app/AutoPlayer.h"
#include "support/PanelWatch.h"
#include "support/RunBot.h"

#include <cstdlib>
#include <filesystem>

namespace AppTests {
namespace {

using Quabb::AppController;
using Quabb::GameState;
using Quabb::PlayerController;

class PressCounter : public Quabb::IOnActionBarButtonPressedListener {
public:
    int presses = 0;
    PressCounter() { Quabb::EventQueue::OnActionBarButtonPressedListeners().Add(this); }
    ~PressCounter() override { Quabb::EventQueue::OnActionBarButtonPressedListeners().Remove(this); }
    void OnActionBarButtonPressed(Quabb::PlayerForms, int) override { ++presses; }
};

class ScreensRunTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Pictures for a person are drawn with the real content: test binaries live in
        // <build>/tests and the build puts the bundle in <build>/StreamingAssets.
        if (std::getenv("QUABB_SCREENSHOTS") != nullptr)
            Engine::Paths::SetStreamingAssetsPath(
                (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                 "StreamingAssets")
                    .string());
        UseGameScenes();
    }
    void TearDown() override {
        Quabb::AutoPlayer::Enabled = false;
        if (Quabb::GameController* game = AppController::CurrentGame()) game->Release();
        AppTest::TearDown();
    }
    void Shot(const char* name) {
        const char* folder = std::getenv("QUABB_SCREENSHOTS");
        if (folder == nullptr) return;
        EXPECT_TRUE(Engine::WritePng(host->Draw().ScreenBuffer(), std::string(folder) + "/" + name + ".png"));
    }
};

TEST_F(ScreensRunTest, MapOneIsFinishedByTapsOnTheActionBar) {
    PlayerController& player = Play(1);
    Quabb::AutoPlayer::Enabled = true;
    PressCounter presses;
    GameTests::RunRecorder recorder;
    // Past the first phase the bar offers two forms.
    ASSERT_TRUE(StepUntil([&] { return player.currentPlatformIndex() >= 5; }));
    Quabb::UI::ActionbarGUI* bar = Quabb::UI::ActionbarGUI::currentGUI();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isActive());
    Shot("hud");
    ASSERT_TRUE(StepUntil([&] { return recorder.levelEnds > 0; }));
    EXPECT_EQ(recorder.deaths, 0);
    EXPECT_GT(presses.presses, 0);
    EXPECT_FALSE(bar->isActive());
    Step(200);
    EXPECT_TRUE(GameTests::PanelWatch::ResultShown());
    EXPECT_EQ(Quabb::UI::ResultGUI::Instance()->ScoreText.Get()->Text(),
              std::to_string(Quabb::ScoreController::Instance().Score()));
    Shot("result");
    // Continue goes back to the main menu.
    Quabb::UI::ResultGUI::Instance()->OnContinueButton();
    EXPECT_TRUE(RunUntilScene("MainMenu"));
}

// The panels are built away from the canvas (no parent rectangle) and then put under it: their
// stretched roots grow to the screen and the children must keep their place at its edges.
TEST_F(ScreensRunTest, TheHudSitsAtTheScreensEdgesInARunFromTheMenu) {
    Play(1);
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    const Engine::Transform& canvasTransform = canvas->GetTransform();
    const Engine::Rect screen = canvas->Owner().GetRectangleTransform()->GetRect();
    struct Case {
        const char* name;
        Engine::Component* panel;
        const char* child;
        Engine::Vector2 anchored;
        Engine::Vector2 fromTopLeft; // the child's top-left corner, right and down of the screen's
    };
    const Case cases[] = {
        {"score board", Quabb::UI::ScoreGUI::currentGUI(), "Board", {0.0f, -12.0f}, {383.0f, 12.0f}},
        {"pause button", Quabb::UI::IngameGUI::currentGUI(), "PauseButton", {78.0f, -78.0f}, {22.0f, 22.0f}},
        {"progress bar",
         Quabb::UI::ProgressbarGUI::currentGUI(),
         "Progress",
         {-36.0f, -44.0f},
         {1030.0f, 44.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.panel, nullptr);
        Engine::Transform* child = c.panel->Owner().GetTransform().FindChild(c.child);
        ASSERT_NE(child, nullptr);
        const auto* rect = child->Owner().GetRectangleTransform();
        EXPECT_NEAR(rect->AnchoredPosition().x, c.anchored.x, 0.01f);
        EXPECT_NEAR(rect->AnchoredPosition().y, c.anchored.y, 0.01f);
        Engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        const Engine::Vector3 topLeft = canvasTransform.ToLocalPoint(corners[1]);
        EXPECT_NEAR(topLeft.x - screen.XMin(), c.fromTopLeft.x, 0.5f);
        EXPECT_NEAR(screen.YMax() - topLeft.y, c.fromTopLeft.y, 0.5f);
    }
}

TEST_F(ScreensRunTest, ADeathOpensThePauseRowAndASimulatedVideoRevives) {
    Engine::AdNetworks& ads = Engine::AdNetworks::Of(*host);
    ads.cachingAds.SetCached(Engine::AdKind::RewardedVideo, Vexo::Ad::ChartboostProxy::DefaultLocation, true);
    PlayerController& player = Play(2);
    GameTests::PanelWatch watch;
    // Nobody taps: the first platform that needs a form kills.
    ASSERT_TRUE(StepUntil([&] { return watch.pause.shows > 0; }));
    Step(30);
    Quabb::UI::PauseGUI* pause = Quabb::UI::PauseGUI::Instance();
    EXPECT_TRUE(GameState::IsFirstDeath);
    EXPECT_EQ(pause->ShownButtons(), 3);
    EXPECT_EQ(pause->Pool.Get()->GetControl(2)->ButtonText.Get()->Text(), "Revive");
    Shot("pause-after-death");
    const int reached = player.currentPlatformIndex();
    pause->Pool.Get()->GetControl(2)->OnClick();
    ASSERT_TRUE(StepUntil([&] { return !player.isDead(); }, 600));
    EXPECT_EQ(player.currentPlatformIndex(), reached);
    EXPECT_TRUE(GameState::IsFromVideo);
    // Back from the video the panel offers to go on.
    EXPECT_EQ(pause->Pool.Get()->GetControl(2)->ButtonText.Get()->Text(), "Continue");
    Shot("pause-after-revive");
    pause->Pool.Get()->GetControl(2)->OnClick();
    EXPECT_FALSE(GameState::IsPaused());

    // The next death: a video that fails to play sends the player to the menu.
    ads.cachingAds.videoOutcome = Engine::CachingAdClient::VideoOutcome::Dismissed;
    ads.cachingAds.SetCached(Engine::AdKind::RewardedVideo, Vexo::Ad::ChartboostProxy::DefaultLocation, true);
    GameState::IsFirstDeath = true;
    const int shows = watch.pause.shows;
    ASSERT_TRUE(StepUntil([&] { return watch.pause.shows > shows && player.isDead(); }));
    Step(30);
    ASSERT_EQ(pause->ShownButtons(), 3);
    ASSERT_EQ(pause->Pool.Get()->GetControl(2)->ButtonText.Get()->Text(), "Revive");
    pause->Pool.Get()->GetControl(2)->OnClick();
    EXPECT_TRUE(RunUntilScene("MainMenu"));
}

TEST_F(ScreensRunTest, TheBackKeyHoldsTheRunUnderTheExitQuestionUntilCancel) {
    PlayerController& player = Play(1);
    Quabb::AutoPlayer::Enabled = true;
    ASSERT_TRUE(StepUntil([&] { return player.currentPlatformIndex() >= 3; }));
    // The key the window queues for Escape and a phone's back key.
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    Step(3);
    ASSERT_TRUE(Quabb::UI::AndroidExitGUI::isShowing());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    const float x = player.GetTransform().Position().x;
    Step(30);
    EXPECT_EQ(player.GetTransform().Position().x, x);
    Shot("exit-question");
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    Quabb::UI::ConfirmationGUI* dialog = canvas->Owner().GetComponentInChildren<Quabb::UI::ConfirmationGUI>();
    ASSERT_NE(dialog, nullptr);
    // The question lies over every panel of the canvas.
    EXPECT_EQ(dialog->GetTransform().SiblingIndex(),
              static_cast<int>(canvas->GetTransform().ChildCount()) - 1);
    Engine::Vector3 corners[4];
    dialog->GetControl(0)->Button.Get()->Owner().GetRectangleTransform()->GetWorldCorners(corners);
    Engine::TouchScript finger(Quabb::kFrameTime);
    finger.Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    EXPECT_FALSE(Quabb::UI::AndroidExitGUI::isShowing());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    Step(30);
    EXPECT_GT(player.GetTransform().Position().x, x);
    EXPECT_FALSE(host->QuitRequested());
}

} // namespace
} // namespace AppTests
