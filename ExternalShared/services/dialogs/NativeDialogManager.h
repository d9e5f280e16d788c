#pragma once

#include "ExternalShared/services/dialogs/INativeDialogFactory.h"
#include "ExternalShared/services/dialogs/NativeDialog.h"

#include <functional>
#include <memory>
#include <string>

// The device's dialogs: the first factory registered shows every dialog, and an answer goes
// to the dialog opened last. Each dialog hears one answer; a repeated answer is dropped.
class NativeDialogManager {
public:
    static const std::shared_ptr<INativeDialogFactory>& Factory();
    // Installs the factory only when none is installed yet.
    static void SetFactory(std::shared_ptr<INativeDialogFactory> factory);
    static const std::shared_ptr<NativeDialog>& CurrentDialog();

    // Without a factory the dialog is not shown and its callback is never called.
    static void CreateNativeDialog(const std::string& title, const std::string& message,
                                   const std::string& button1Text, const std::string& button2Text,
                                   const std::string& button3Text,
                                   std::function<void(NativeDialogResult)> callback);
    static void DialogFinishedCallback(NativeDialogResult result);
};
