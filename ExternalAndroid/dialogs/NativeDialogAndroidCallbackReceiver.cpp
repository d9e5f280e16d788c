/*
 * Receives the device's answer to a dialog and passes it to the dialog manager. On waking, the
 * component gives its object the same name that it registers as the answer address, because
 * answers find the object by that name. OnMessage then picks out the one method it knows and
 * refuses others.
 */
#include "ExternalAndroid/dialogs/NativeDialogAndroidCallbackReceiver.h"

#include "Engine/core/Log.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalAndroid/AndroidHelper.h"
#include "ExternalShared/services/dialogs/NativeDialogManager.h"

void NativeDialogAndroidCallbackReceiver::VexoAwake() {
    VexoBehaviour::VexoAwake();
    Owner().SetName(ObjectName);
    Vexo::Helpers::AndroidHelper::NativeDialog_SetCallbackNames(ObjectName, MethodName);
}

bool NativeDialogAndroidCallbackReceiver::OnMessage(std::string_view method, const std::string& text) {
    if (method != MethodName) return false;
    OnButtonPressed(text);
    return true;
}

void NativeDialogAndroidCallbackReceiver::OnButtonPressed(const std::string& result) {
    const NativeDialogResult answer = NativeDialogResultFromText(result);
    // Cancel is both the meaning of "3" and the fallback for unknown text, so the text itself has
    // to tell them apart: "3" passes quietly, "7" is logged.
    if (answer == NativeDialogResult::Cancel && result != "3") {
        // The text is the device's; only its length reaches the log.
        Engine::Log::Warning("Native dialog: an answer that is not 0 to 3 (" + std::to_string(result.size()) +
                             " characters) counts as a cancel");
    }
    NativeDialogManager::DialogFinishedCallback(answer);
}
