#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/services/dialogs/INativeDialogFactory.h"

namespace Engine {
class SceneObject;
}

// Shows the device's dialogs through the Android extension; the answers come back to the
// receiver object, which is made once and kept across scene loads.
class NativeDialogAndroidClient : public INativeDialogFactory {
public:
    // Start-up entry after the first scene: installs a new client unless a factory is there.
    static void RegisterInterface();

    void DisplayDialog(const std::shared_ptr<NativeDialog>& dialog) override;

    Engine::Ref<Engine::SceneObject> CallbackObject;
};
