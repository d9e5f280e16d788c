#pragma once

namespace Quabb::UI {

class ConfirmationGUI;

// Asks before quitting when the back key is pressed anywhere in the game; time stands still
// while the question is open, and it is never open twice.
class AndroidExitGUI {
public:
    // The key of the time-scale factor that holds the game while the question is open.
    static constexpr int TIME_ANDROID_ID = 12312;

    // Start-up hook: the back key now opens the question.
    static void Initialize();
    static void OnBackButtonPressed();
    static void OnCancelButton(ConfirmationGUI& dialog);
    static void OnYesButton(ConfirmationGUI& dialog);

    static bool isShowing();
};

} // namespace Quabb::UI
