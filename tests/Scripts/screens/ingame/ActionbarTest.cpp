// The action bar: its layouts for the announced forms, the endless replace mode, the selection,
// and a press by touch or by key that asks for the button's form (none while input is paused).

#include "Engine/input/Input.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/TouchScript.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/InputController.h"
#include "Scripts/scoring/ActionbarLayout.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"

#include <gtest/gtest.h>

#include <vector>

namespace GameTests {
namespace {

using Quabb::EventQueue;
using Quabb::PlayerForms;
using Quabb::UI::ActionbarGUI;
using Quabb::UI::ActionbarGUIButtonBase;
// Sends game events into a real action bar and reads back its slots, its selection and the presses
// it raises. Forms arrive through EventQueue, and Slots turns the bar's state into one form per
// slot, with None for a slot not in use. ActionbarLayout::HideUnused is static and picks between
// the story layout and the endless replace mode, so SetUp turns it on for each test. The press
// tests let the bar settle for half a second before they aim a touch at a button.
constexpr PlayerForms None = PlayerForms::None;

// Registers itself for its own lifetime. The listener list is given a plain pointer, so the
// destructor has to take it out before the object goes. Presses made before it is built are not
// recorded.
class PressRecorder : public Quabb::IOnActionBarButtonPressedListener {
public:
    std::vector<std::pair<PlayerForms, int>> presses;
    PressRecorder() { EventQueue::OnActionBarButtonPressedListeners().Add(this); }
    ~PressRecorder() override { EventQueue::OnActionBarButtonPressedListeners().Remove(this); }
    void OnActionBarButtonPressed(PlayerForms form, int index) override { presses.emplace_back(form, index); }
};

class ActionbarTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The bar is created, initialised and shown before any forms are announced to it.
        bar = ActionbarGUI::CreateGUI("GUI/ActionbarGUI");
        bar->InitGUI(nullptr);
        bar->ShowGUI(false);
        Quabb::ActionbarLayout::HideUnused = true;
    }
    // Passes the forms on in the order given; the tests often give them unsorted to show that the
    // bar orders them itself.
    void Announce(std::vector<PlayerForms> forms) {
        BufferedList<PlayerForms> list(10);
        for (PlayerForms form : forms)
            list.Add(form);
        EventQueue::NotifyOnAvailablePlayerFormsChanged(list);
    }
    // The form each slot shows, None for a slot not in use.
    std::vector<PlayerForms> Slots() const {
        std::vector<PlayerForms> slots;
        for (int i = 0; i < ActionbarGUI::kSlots; ++i) {
            const ActionbarGUIButtonBase* button = bar->Slot(i);
            // A slot must be both interactable and active to count. Otherwise its form is ignored,
            // whatever ButtonForm returns.
            const bool used = button->Interactable && button->Owner().OwnActive();
            slots.push_back(used ? button->ButtonForm() : None);
        }
        return slots;
    }
    static Engine::Vector2 Centre(const ActionbarGUIButtonBase& button) {
        // Corners 0 and 2 lie on a diagonal, so their mean is the centre: (100, 20) and (180, 60)
        // give (140, 40).
        Engine::Vector3 corners[4];
        button.Owner().GetRectangleTransform()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    ActionbarGUI* bar = nullptr;
};

TEST_F(ActionbarTest, StoryLayoutsKeepTheOuterSlotsForTheLowestAndHighestForms) {
    using F = PlayerForms;
    struct Case {
        std::vector<F> announced;
        std::vector<F> slots;
    };
    // The cases run in turn on one bar, so each also starts from the layout the last one left. A
    // single form needs no choice and five do not fit the four slots, so both leave the bar empty.
    const Case cases[] = {
        {{F::Humanoid}, {None, None, None, None}},
        {{F::Fish, F::Humanoid}, {F::Humanoid, None, None, F::Fish}},
        {{F::Spiked, F::Humanoid, F::Fish}, {F::Humanoid, F::Spiked, None, F::Fish}},
        {{F::Mole, F::Fish, F::Balloon, F::Humanoid}, {F::Humanoid, F::Balloon, F::Fish, F::Mole}},
        {{F::Mole, F::Fish, F::Balloon, F::Humanoid, F::Skate}, {None, None, None, None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced.size());
        Announce(c.announced);
        EXPECT_EQ(Slots(), c.slots);
        // The tray is on exactly when at least one slot is in use.
        EXPECT_EQ(bar->Tray.Get()->OwnActive(), c.slots != std::vector<F>(4, None));
    }
}

TEST_F(ActionbarTest, ThreeFormsGoToTheMiddleSlotThatWasInUse) {
    using F = PlayerForms;
    // Four forms fill every slot, so both middle ones start in use.
    Announce({F::Humanoid, F::Balloon, F::Spiked, F::Fish});
    // Slot 1 off and slot 2 on before: the middle form takes slot 2.
    bar->Slot(1)->Interactable = false;
    Announce({F::Humanoid, F::Balloon, F::Fish});
    EXPECT_EQ(Slots(), (std::vector<F>{F::Humanoid, None, F::Balloon, F::Fish}));
}

TEST_F(ActionbarTest, EndlessReplaceGivesNewFormsTheButtonsOfFormsThatLeft) {
    using F = PlayerForms;
    // Filled in story mode first, which gives the slots Humanoid, Fish, Skate, Mole for the
    // replace step to work on.
    Announce({F::Humanoid, F::Fish, F::Skate, F::Mole});
    Quabb::ActionbarLayout::HideUnused = false;
    // Fish and Mole are no longer announced and only GasMask is new, so just the first of the two
    // free buttons changes.
    Announce({F::Humanoid, F::Skate, F::GasMask});
    // 4 and 7 became changeable; 9 took 4's slot, 7 stays.
    EXPECT_EQ(Slots(), (std::vector<F>{F::Humanoid, F::GasMask, F::Skate, F::Mole}));
}

TEST_F(ActionbarTest, TheCurrentFormsButtonIsSelected) {
    using F = PlayerForms;
    Announce({F::Fish, F::Humanoid});
    EventQueue::NotifyOnPlayerFormChanged(F::Humanoid, F::Fish, true);
    // With two forms the fish has the last slot, index 3.
    EXPECT_EQ(bar->CurrentlySelectedButtonIndex(), 3);
    const Engine::Color active = bar->Slot(3)->ButtonBackground.Get()->GetColor();
    const Engine::Color inactive = bar->Slot(0)->ButtonBackground.Get()->GetColor();
    // Only blue is compared: 0xE4 is 228, about 0.894, and 0x8F is 143, about 0.561. The tolerance
    // is far below one colour step of 1/255.
    EXPECT_NEAR(active.b, 0xE4 / 255.0f, 1e-4f);
    EXPECT_NEAR(inactive.b, 0x8F / 255.0f, 1e-4f);
    // A form without a button leaves the selection.
    EventQueue::NotifyOnPlayerFormChanged(F::Fish, F::Mole, true);
    EXPECT_EQ(bar->CurrentlySelectedButtonIndex(), 3);
}

TEST_F(ActionbarTest, ATouchOrANumberKeyAsksForTheButtonsForm) {
    using F = PlayerForms;
    Announce({F::Fish, F::Humanoid, F::Spiked});
    // Lets 32 frames of 1/64 s pass before Centre reads where the button is.
    StepSeconds(0.5f);
    PressRecorder recorder;
    Engine::TouchScript touch(1.0f / 64.0f);
    touch.Tap(Centre(*bar->Slot(3)));
    ASSERT_EQ(recorder.presses.size(), 1u);
    // Of three forms, the highest takes slot 3 and slot 2 stays empty.
    EXPECT_EQ(recorder.presses[0], std::make_pair(F::Fish, 3));
    // Key 2 is the second button in use, the one in slot 1.
    Engine::Input::QueueKeyDown(Engine::Key::Digit2);
    // A queued key is handled in the next frame, while the tap needs no extra step here.
    Step();
    ASSERT_EQ(recorder.presses.size(), 2u);
    EXPECT_EQ(recorder.presses[1], std::make_pair(F::Spiked, 1));
    // No fourth button in use: key 4 does nothing.
    Engine::Input::QueueKeyDown(Engine::Key::Digit4);
    Step();
    // Keys count buttons in use, not slots. If they named slots, key 4 would have pressed the fish
    // in slot 3.
    EXPECT_EQ(recorder.presses.size(), 2u);
}

TEST_F(ActionbarTest, PausedInputRaisesNothing) {
    using F = PlayerForms;
    Announce({F::Fish, F::Humanoid});
    StepSeconds(0.5f);
    PressRecorder recorder;
    // Set only after the bar has settled, so the pause is what stops the input.
    Quabb::InputController::isPaused = true;
    Engine::TouchScript touch(1.0f / 64.0f);
    touch.Tap(Centre(*bar->Slot(0)));
    // Key 1 and the tap both aim at the humanoid in slot 0, which is in use, so either would be
    // recorded without the pause.
    Engine::Input::QueueKeyDown(Engine::Key::Digit1);
    Step();
    EXPECT_TRUE(recorder.presses.empty());
}

TEST_F(ActionbarTest, TheBarHidesBeforeTheFinish) {
    EventQueue::NotifyOnReachedLastPlatform();
    // SetUp showed the bar, and the event turns it off at once, without a frame in between.
    EXPECT_FALSE(bar->isActive());
}

} // namespace
} // namespace GameTests
