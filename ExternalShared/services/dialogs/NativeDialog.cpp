/*
 * Turns the device's text into a dialog result by parsing it as a whole number that must use up
 * all the text.
 */
#include "ExternalShared/services/dialogs/NativeDialog.h"

#include <charconv>

NativeDialogResult NativeDialogResultFromText(std::string_view text) {
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "2" gives Button3, while "2x" leaves a character unread and gives Cancel.
    if (error != std::errc() || stop != end || value < 0 || value > 3) return NativeDialogResult::Cancel;
    return static_cast<NativeDialogResult>(value);
}
