/*
 * Puts a quit question behind the back key. Initialize installs the handler; a press raises the
 * showing flag, stops game time and fills a dialog requested from ConfirmationGUI with two
 * buttons. Cancel lowers the flag, lets time run again and hides the dialog, while yes lowers the
 * flag and asks the host to quit.
 */
#include "Scripts/screens/AndroidExitGUI.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Ref.h"
#include "ExternalAndroid/input/AndroidInputChecker.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/screens/ConfirmationGUI.h"
#include "Scripts/screens/ScreenParts.h"

#include <functional>
#include <memory>

namespace Quabb::UI {

namespace {
struct ExitState {
    bool isShowing = false;
    std::function<void()> handler;
};
ExitState& State() { return FrameworkStatics::StateOf<AndroidExitGUI, ExitState>(); }

// The dialog's buttons hold it by handle: a button outlives nothing it points at.
void SetUpButton(ConfirmationGUI& dialog, int index, const char* key, void (*action)(ConfirmationGUI&)) {
    QuabbButton* button = dialog.GetControl(index);
    button->SetText(LanguageManager::Get(key));
    Engine::Ref<ConfirmationGUI> owner(&dialog);
    // If the dialog is gone by the time of the click, the handle yields null and only the sound
    // plays.
    button->SetOnClickAction([owner, action] {
        Parts::PlayButtonSound();
        if (ConfirmationGUI* live = owner.Get()) action(*live);
    });
    if (const std::shared_ptr<ButtonTheme> theme = ColorDatabase::GetTheme(ColorDatabase::INDEX_THEME_BLUE))
        button->SetTheme(*theme);
}
} // namespace

bool AndroidExitGUI::isShowing() { return State().isShowing; }

void AndroidExitGUI::Initialize() {
    ExitState& state = State();
    // The handler is made once and kept, so calling Initialize again installs the same one.
    if (!state.handler) state.handler = &AndroidExitGUI::OnBackButtonPressed;
    AndroidInputChecker::OnBackButtonPressed() = state.handler;
}

void AndroidExitGUI::OnBackButtonPressed() {
    ExitState& state = State();
    // Without this test a second press would request another dialog over the open one.
    if (state.isShowing) return;
    state.isShowing = true;
    GameManager::AddTimeScaleModifier(TIME_ANDROID_ID, 0.0f);
    ConfirmationGUI* dialog = ConfirmationGUI::Request();
    dialog->SetText("Are you sure you want to quit?");
    // The buttons must be requested before SetUpButton fetches them by index.
    dialog->RequestControls(2);
    SetUpButton(*dialog, 0, "cancel", &AndroidExitGUI::OnCancelButton);
    SetUpButton(*dialog, 1, "yes", &AndroidExitGUI::OnYesButton);
    // No hide action is needed, because the button actions do their own tidying up.
    dialog->Show(nullptr);
}

void AndroidExitGUI::OnCancelButton(ConfirmationGUI& dialog) {
    State().isShowing = false;
    GameManager::RemoveTimeScaleModifier(TIME_ANDROID_ID);
    dialog.Hide();
}

void AndroidExitGUI::OnYesButton(ConfirmationGUI&) {
    State().isShowing = false;
    Engine::Host::Current().Quit();
}

} // namespace Quabb::UI
