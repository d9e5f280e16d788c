#pragma once

#include "Engine/platform/AndroidBridge.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <string>

// Takes the device's dialog answers, sent to its object by name.
class NativeDialogAndroidCallbackReceiver : public VexoBehaviour, public Engine::IMessageTarget {
public:
    static constexpr const char* ObjectName = "NativeDialogAndroidCallbackReceiver";
    static constexpr const char* MethodName = "OnButtonPressed";

    // The answer as decimal text; anything but "0" to "3" is taken as a cancel and logged.
    void OnButtonPressed(const std::string& result);
    bool OnMessage(std::string_view method, const std::string& text) override;

    // Names its object and tells the dialog class where to answer.
    void VexoAwake() override;
};
