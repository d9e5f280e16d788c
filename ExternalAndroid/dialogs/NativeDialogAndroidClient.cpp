/*
 * Installs itself as the dialog factory if none is set, then passes each dialog's texts to the
 * Android extension. The receiver object is made before the first dialog is shown, so that its
 * answer has somewhere to go.
 */
#include "ExternalAndroid/dialogs/NativeDialogAndroidClient.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalAndroid/AndroidHelper.h"
#include "ExternalAndroid/dialogs/NativeDialogAndroidCallbackReceiver.h"
#include "ExternalShared/services/dialogs/NativeDialog.h"
#include "ExternalShared/services/dialogs/NativeDialogManager.h"

void NativeDialogAndroidClient::RegisterInterface() {
    if (NativeDialogManager::Factory()) return;
    NativeDialogManager::SetFactory(std::make_shared<NativeDialogAndroidClient>());
}

void NativeDialogAndroidClient::DisplayDialog(const std::shared_ptr<NativeDialog>& dialog) {
    if (!CallbackObject) {
        Engine::SceneObject* object =
            Engine::SceneObject::Create(NativeDialogAndroidCallbackReceiver::ObjectName);
        // A scene change while a dialog is open would otherwise take away the object its answer is
        // sent to.
        Engine::Scenes::KeepAcrossLoads(*object);
        object->AddComponent<NativeDialogAndroidCallbackReceiver>();
        CallbackObject = Engine::Ref<Engine::SceneObject>(object);
    }
    Vexo::Helpers::AndroidHelper::NativeDialog_Show(dialog->Title, dialog->Message, dialog->Button1Text,
                                                    dialog->Button2Text, dialog->Button3Text);
}
