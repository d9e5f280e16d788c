#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class NativeDialogResult { Button1 = 0, Button2 = 1, Button3 = 2, Cancel = 3 };

// An answer as the device sends it, decimal text: exactly "0" to "3" name a button or the
// cancel; anything else counts as a cancel.
NativeDialogResult NativeDialogResultFromText(std::string_view text);

// One dialog of the device: a title, a message, up to three buttons and the callback that
// hears the answer.
class NativeDialog {
public:
    std::string Title;
    std::string Message;
    std::string Button1Text;
    std::string Button2Text;
    std::string Button3Text;
    std::function<void(NativeDialogResult)> Callback;
};
