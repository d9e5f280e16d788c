/*
 * Keeps one dialog at a time in shared state and pairs it with its answer. CreateNativeDialog
 * fills the slot and hands the dialog to the registered factory; DialogFinishedCallback later
 * passes the device's answer to the callback of the dialog in the slot. The answered flag links
 * the two: opening a dialog clears it and the first answer sets it.
 */
#include "ExternalShared/services/dialogs/NativeDialogManager.h"

#include "Engine/core/Log.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace {

struct State {
    std::shared_ptr<INativeDialogFactory> factory;
    std::shared_ptr<NativeDialog> current;
    bool answered = false;
};

State& Held() { return FrameworkStatics::StateOf<NativeDialogManager, State>(); }

} // namespace

const std::shared_ptr<INativeDialogFactory>& NativeDialogManager::Factory() { return Held().factory; }

void NativeDialogManager::SetFactory(std::shared_ptr<INativeDialogFactory> factory) {
    // A null factory leaves the place free, so a later call can still fill it.
    if (!Held().factory) Held().factory = std::move(factory);
}

const std::shared_ptr<NativeDialog>& NativeDialogManager::CurrentDialog() { return Held().current; }

void NativeDialogManager::CreateNativeDialog(const std::string& title, const std::string& message,
                                             const std::string& button1Text, const std::string& button2Text,
                                             const std::string& button3Text,
                                             std::function<void(NativeDialogResult)> callback) {
    auto dialog = std::make_shared<NativeDialog>();
    dialog->Title = title;
    dialog->Message = message;
    dialog->Button1Text = button1Text;
    dialog->Button2Text = button2Text;
    dialog->Button3Text = button3Text;
    dialog->Callback = std::move(callback);
    State& state = Held();
    // Stored before DisplayDialog, so an answer given from inside that call already finds its
    // dialog. A dialog still waiting is replaced here and its callback is not called.
    state.current = dialog;
    state.answered = false;
    if (!state.factory) {
        Engine::Log::Warning("NativeDialogManager: no dialog factory is registered; the dialog is not shown");
        return;
    }
    state.factory->DisplayDialog(dialog);
}

void NativeDialogManager::DialogFinishedCallback(NativeDialogResult result) {
    State& state = Held();
    if (!state.current || state.answered) {
        Engine::Log::Warning("NativeDialogManager: an answer came while no dialog waited for one");
        return;
    }
    // Set before the callback runs: a callback that opens a dialog clears the flag again, and
    // setting it afterwards would mark the new dialog as answered.
    state.answered = true;
    // Held locally: the callback may open the next dialog.
    const std::shared_ptr<NativeDialog> dialog = state.current;
    if (dialog->Callback) dialog->Callback(result);
}
