// The game's touch input: pointer events from the device's touches.

#include "ExternalShared/runtime/RuntimeTestSupport.h"

#include "Engine/input/Input.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/Image.h"
#include "ExternalShared/ui/OverlayCanvas.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/InputController.h"

#include <string>
#include <vector>

namespace {

using Quabb::EventQueue;
using Quabb::InputController;

class Journal : public Quabb::IPointerPressListener,
                public Quabb::IPointerMoveListener,
                public Quabb::IPointerReleaseListener,
                public Quabb::IOnKeyDownListener {
public:
    std::vector<std::string> lines;
    void OnPointerPress(int id, bool hit, const Engine::Vector3& p) override {
        lines.push_back("press " + std::to_string(id) + (hit ? " ui " : " ") + std::to_string(static_cast<int>(p.x)));
    }
    void OnPointerMove(int id, bool hit, const Engine::Vector3& p) override {
        lines.push_back("move " + std::to_string(id) + (hit ? " ui " : " ") + std::to_string(static_cast<int>(p.x)));
    }
    // The release callback carries no hit flag, so a release line never says "ui".
    void OnPointerRelease(int id, const Engine::Vector3& p) override {
        lines.push_back("release " + std::to_string(id) + " " + std::to_string(static_cast<int>(p.x)));
    }
    void OnKeyDown(Engine::Key) override { lines.push_back("key"); }
};

// The listener lists are reached through static calls and outlive a single test, so the journal is
// added in SetUp and removed in TearDown, before the fixture that holds it is destroyed.
class InputControllerTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        RuntimeTests::FreshRuntimeTest::SetUp();
        host->Draw().SetScreenSize(1366, 768);
        EventQueue::PointerPressListeners().Add(&journal);
        EventQueue::PointerMoveListeners().Add(&journal);
        EventQueue::PointerReleaseListeners().Add(&journal);
        EventQueue::OnKeyDownListeners().Add(&journal);
        controller = Engine::SceneObject::Create("Input")->AddComponent<InputController>();
    }
    void TearDown() override {
        EventQueue::PointerPressListeners().Remove(&journal);
        EventQueue::PointerMoveListeners().Remove(&journal);
        EventQueue::PointerReleaseListeners().Remove(&journal);
        EventQueue::OnKeyDownListeners().Remove(&journal);
        RuntimeTests::FreshRuntimeTest::TearDown();
    }
    // Queued touches and keys are checked only after a frame has run.
    void Frame() { host->Step(1.0f / 60.0f); }

    Journal journal;
    InputController* controller = nullptr;
};

TEST_F(InputControllerTest, OnlyTheFirstElevenOfTwelveTouchesRaiseEvents) {
    // Finger n presses at x = 10 * n, so the last line "press 10 100" shows that finger 11, at x
    // 110, is the one left out.
    for (int finger = 0; finger < 12; ++finger)
        Engine::Input::QueueTouch(finger, Engine::TouchPhase::Pressed, {10.0f * finger, 10.0f});
    Frame();
    // Stops the test on a wrong count, since front and back need a non-empty list.
    ASSERT_EQ(journal.lines.size(), 11u);
    EXPECT_EQ(journal.lines.front(), "press 0 0");
    EXPECT_EQ(journal.lines.back(), "press 10 100");
}

TEST_F(InputControllerTest, AStillTouchIsSilentBetweenItsPressAndRelease) {
    Engine::Input::QueueTouch(3, Engine::TouchPhase::Pressed, {100, 100});
    Frame();
    // Four frames with no new input. The exact comparison at the end fails if a resting finger
    // adds any line.
    for (int i = 0; i < 4; ++i) Frame();
    Engine::Input::QueueTouch(3, Engine::TouchPhase::Moving, {150, 100});
    Frame();
    Frame();
    Engine::Input::QueueTouch(3, Engine::TouchPhase::Released, {150, 100});
    Frame();
    // Ids are the touch's place in this frame's list (one finger: 0).
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"press 0 100", "move 0 150", "release 0 150"}));
}

TEST_F(InputControllerTest, TheInputPauseSilencesEveryTouchAndKeysNeverFire) {
    // The flag is static, so it is set back below. The check in between is an EXPECT, which lets
    // the test go on to that reset even when it fails.
    InputController::isPaused = true;
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Pressed, {100, 100});
    Frame();
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Released, {100, 100});
    Frame();
    EXPECT_TRUE(journal.lines.empty());
    InputController::isPaused = false;
    // Escape is both listed on the controller and queued, with the pause off, so neither can
    // explain the silence.
    controller->keyCodes = {Engine::Key::Escape};
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    Frame();
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(controller->GetKeysDown(), std::nullopt);
}

TEST_F(InputControllerTest, TheInterfaceHitFollowsTheFingerNotItsPlaceInTheList) {
    Vexo::UI::SharedEventSystem::Initilize();
    Engine::Surface* canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
    Engine::SceneObject* button = Engine::SceneObject::Create("Button", canvas->GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* rect = button->GetRectangleTransform();
    // With anchors and pivot at the corner, the button spans 600 to 700 by 300 to 400 in canvas
    // units.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({100, 100});
    rect->SetAnchoredPosition({600, 300});
    button->AddComponent<Engine::Image>();
    button->AddComponent<Vexo::UI::UIRaycastReceiver>();
    Frame();
    // Finger 5 on the world, finger 7 on the button.
    Engine::Input::QueueTouch(5, Engine::TouchPhase::Pressed, {100, 100});
    Engine::Input::QueueTouch(7, Engine::TouchPhase::Pressed, {650, 350});
    Frame();
    Frame();
    // The first finger lifts; the second moves and is now the only touch, at index 0.
    Engine::Input::QueueTouch(5, Engine::TouchPhase::Released, {100, 100});
    Frame();
    Engine::Input::QueueTouch(7, Engine::TouchPhase::Moving, {660, 350});
    Frame();
    // Two presses, a release and a move make four lines at least; further lines in between are
    // allowed.
    ASSERT_GE(journal.lines.size(), 4u);
    // Index 0 belonged to finger 5, which pressed off the button. A hit remembered by index would
    // give "move 0 660" here.
    EXPECT_EQ(journal.lines.back(), "move 0 ui 660");
    EXPECT_EQ(journal.lines.front(), "press 0 100");
    // The argument is the place in the list, so finger 7 is asked for as 0.
    EXPECT_TRUE(controller->IsGUIHit(0));
}

} // namespace
