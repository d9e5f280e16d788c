// The pooled question dialog and the exit question on the back key: one dialog however often
// the key is pressed, the game held while it is open, its buttons by touch, the layout settled
// after one frame, and the back key on the route the window feeds.

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/LineLayout.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/TouchScript.h"
#include "ExternalAndroid/input/AndroidInputChecker.h"
#include "ExternalAndroid/input/AndroidInputProxy.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/scroll/ContentSizeFitterMax.h"
#include "Scripts/screens/AndroidExitGUI.h"
#include "Scripts/screens/ConfirmationGUI.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace GameTests {
namespace {

using Quabb::UI::AndroidExitGUI;
using Quabb::UI::ConfirmationGUI;
using Quabb::UI::QuabbButton;

Engine::Vector2 Centre(const QuabbButton& button) {
    Engine::Vector3 corners[4];
    button.Button.Get()->Owner().GetRectangleTransform()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool HasFactor(int key) {
    bool has = false;
    float value = 0.0f;
    GameManager::GetTimeScaleModifier(key, has, value);
    return has;
}

// Runs its work once, in the next frame's update, as the game's own callers do: a dialog
// shown there is laid out in that frame's layout pass.
class InFrame : public Engine::Behaviour {
public:
    std::function<void()> work;

protected:
    void Update() override {
        if (!work) return;
        const std::function<void()> now = std::move(work);
        work = nullptr;
        now();
    }
};

class ConfirmationTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AndroidExitGUI::Initialize();
        Step();
    }
    void ShowInFrame(ConfirmationGUI& dialog, std::function<void()> onHide) {
        auto* runner = Engine::SceneObject::Create("InFrame")->AddComponent<InFrame>();
        runner->work = [&dialog, onHide] { dialog.Show(onHide); };
        Step();
    }
    // The dialogs under canvas 1000 that are shown now.
    static std::vector<ConfirmationGUI*> ShownDialogs() {
        std::vector<ConfirmationGUI*> shown;
        Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
        for (ConfirmationGUI* dialog : canvas->Owner().GetComponentsInChildren<ConfirmationGUI>(true))
            if (dialog->Owner().ActiveInTree()) shown.push_back(dialog);
        return shown;
    }
};

TEST_F(ConfirmationTest, TwoBackPressesAskOnceAndCancelHandsTheSameDialogToTheNextPress) {
    AndroidExitGUI::OnBackButtonPressed();
    AndroidExitGUI::OnBackButtonPressed();
    Step(2);
    const std::vector<ConfirmationGUI*> shown = ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    ConfirmationGUI* dialog = shown.front();
    EXPECT_EQ(dialog->Text.Get()->Text(), "Are you sure you want to quit?");
    ASSERT_EQ(dialog->Count(), 2);
    EXPECT_EQ(dialog->GetControl(0)->ButtonText.Get()->Text(), LanguageManager::Get("cancel"));
    EXPECT_EQ(dialog->GetControl(1)->ButtonText.Get()->Text(), LanguageManager::Get("yes"));
    // The game stands still while the question is open.
    EXPECT_TRUE(HasFactor(AndroidExitGUI::TIME_ANDROID_ID));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);

    dialog->GetControl(0)->OnClick();
    EXPECT_FALSE(AndroidExitGUI::isShowing());
    EXPECT_FALSE(dialog->Owner().OwnActive());
    EXPECT_EQ(ConfirmationGUI::PoolSize(), 1);
    EXPECT_FALSE(HasFactor(AndroidExitGUI::TIME_ANDROID_ID));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);

    AndroidExitGUI::OnBackButtonPressed();
    Step();
    ASSERT_EQ(ShownDialogs().size(), 1u);
    EXPECT_EQ(ShownDialogs().front(), dialog);
    EXPECT_EQ(ConfirmationGUI::PoolSize(), 0);
    // The buttons came back with it: no new ones were made.
    EXPECT_EQ(dialog->Count(), 2);
}

TEST_F(ConfirmationTest, CancelKeepsAPauseThatWasThereBefore) {
    GameManager::AddTimeScaleModifier(10, 0.0f);
    AndroidExitGUI::OnBackButtonPressed();
    Step();
    ShownDialogs().front()->GetControl(0)->OnClick();
    EXPECT_TRUE(HasFactor(10));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    GameManager::RemoveTimeScaleModifier(10);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(ConfirmationTest, YesQuitsTheGame) {
    AndroidExitGUI::OnBackButtonPressed();
    Step();
    EXPECT_FALSE(host->QuitRequested());
    ShownDialogs().front()->GetControl(1)->OnClick();
    EXPECT_TRUE(host->QuitRequested());
    EXPECT_FALSE(AndroidExitGUI::isShowing());
}

TEST_F(ConfirmationTest, EachButtonRunsItsOwnActionOncePerTapAndTheBackdropTakesOtherTaps) {
    int ok = 0, cancel = 0, hidden = 0;
    ConfirmationGUI* dialog = ConfirmationGUI::Request();
    dialog->SetText("Sure?");
    dialog->RequestControls(2);
    dialog->GetControl(0)->SetText("Cancel");
    dialog->GetControl(0)->SetOnClickAction([&] { ++cancel; });
    dialog->GetControl(1)->SetText("OK");
    dialog->GetControl(1)->SetOnClickAction([&] { ++ok; });
    ShowInFrame(*dialog, [&] { ++hidden; });
    Step(2);
    Engine::TouchScript touch(1.0f / 64.0f);
    touch.Tap(Centre(*dialog->GetControl(1)));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    touch.Tap(Centre(*dialog->GetControl(0)));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
    // A tap beside the window lands on the dialog's own backdrop: nothing.
    touch.Tap({40.0f, 40.0f});
    EXPECT_EQ(ok + cancel, 2);
    EXPECT_EQ(hidden, 0);
    dialog->Hide();
    EXPECT_EQ(hidden, 1);
    dialog->Hide();
    // The hide action ran once; a second hide has none left.
    EXPECT_EQ(hidden, 1);
}

TEST_F(ConfirmationTest, ADialogWithoutButtonsShowsNoRowAndItsLayoutSettlesAfterOneFrame) {
    ConfirmationGUI* dialog = ConfirmationGUI::Request();
    dialog->SetText("Saved.");
    ShowInFrame(*dialog, nullptr);
    EXPECT_FALSE(dialog->HasButton());
    EXPECT_FALSE(dialog->ButtonLayoutGroup.Get()->Owner().OwnActive());
    // Laid out in the frame it was shown in, still free until the next one.
    EXPECT_TRUE(dialog->MainGroup.Get()->Enabled());
    EXPECT_TRUE(dialog->Fitter.Get()->Enabled());
    Engine::RectangleTransform* window = dialog->MainGroup.Get()->Owner().GetRectangleTransform();
    const Engine::Vector2 settled = window->SizeDelta();
    // Padding around the text alone: no row below it.
    EXPECT_GT(settled.x, 720.0f);
    EXPECT_LT(settled.y, 300.0f);
    Step();
    EXPECT_FALSE(dialog->MainGroup.Get()->Enabled());
    EXPECT_FALSE(dialog->Fitter.Get()->Enabled());
    // Frozen: more rows of text later do not grow the window.
    dialog->Text.Get()->Owner().GetRectangleTransform()->SetSizeDelta({720.0f, 400.0f});
    Step(2);
    EXPECT_EQ(window->SizeDelta().x, settled.x);
    EXPECT_EQ(window->SizeDelta().y, settled.y);
    // The next request unfreezes it.
    dialog->Hide();
    EXPECT_EQ(ConfirmationGUI::Request(), dialog);
    EXPECT_TRUE(dialog->MainGroup.Get()->Enabled());
    EXPECT_FALSE(dialog->HasButton());
}

TEST_F(ConfirmationTest, ThePooledDialogComesBackAboveEverythingMadeSince) {
    ConfirmationGUI* dialog = ConfirmationGUI::Request();
    dialog->Show(nullptr);
    dialog->Hide();
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    Engine::SceneObject::Create("LaterPanel", canvas->GetTransform(), Engine::TransformKind::Rect);
    ASSERT_EQ(ConfirmationGUI::Request(), dialog);
    EXPECT_EQ(dialog->GetTransform().SiblingIndex(),
              static_cast<int>(canvas->GetTransform().ChildCount()) - 1);
}

TEST_F(ConfirmationTest, EscapeOnTheWindowsInputRouteOpensTheQuestion) {
    AndroidInputProxy::InitializePlugin();
    Step();
    // What the window queues for the Escape key and a phone's back key.
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    Step();
    EXPECT_TRUE(AndroidExitGUI::isShowing());
    EXPECT_EQ(ShownDialogs().size(), 1u);
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    Step(2);
    EXPECT_EQ(ShownDialogs().size(), 1u);
}

} // namespace
} // namespace GameTests
