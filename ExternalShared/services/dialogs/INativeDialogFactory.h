#pragma once

#include <memory>

class NativeDialog;

// Shows a dialog on the device; the answer comes back through NativeDialogManager.
class INativeDialogFactory {
public:
    virtual ~INativeDialogFactory() = default;
    virtual void DisplayDialog(const std::shared_ptr<NativeDialog>& dialog) = 0;
};
