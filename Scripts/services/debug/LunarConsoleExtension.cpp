/*
 * Connects the debug console to the game and offers shortcuts that change its state directly.
 * RegisterActions has to run first: it hooks the console's opening and attaches the change hooks
 * of Variables. From then on each opening copies the live game values into the console. The
 * remaining actions are independent of that and act on the player, the saved record or the
 * platform.
 */
#include "Scripts/services/debug/LunarConsoleExtension.h"

#if QUABB_DEBUG_TOOLS

#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/ExternalLinks.h"
#include "Engine/services/console/DebugConsole.h"
#include "ExternalAndroid/input/AndroidInputChecker.h"
#include "Scripts/app/MapController.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/services/debug/Variables.h"

namespace Quabb {

void LunarConsoleExtension::RegisterActions() {
    Engine::DebugConsole::Current().AddOpenedHook(&LunarConsoleExtension::OnConsoleOpened);
    Variables::AddHooks();
}

void LunarConsoleExtension::OnConsoleOpened() { Variables::RefreshVariable(); }

void LunarConsoleExtension::SimulateBackButton() {
    // The reference is tested before the call because calling an empty std::function throws; with
    // no handler set, nothing happens.
    if (const std::function<void()>& pressed = AndroidInputChecker::OnBackButtonPressed()) pressed();
}

void LunarConsoleExtension::OpenDevLink2() {
    const std::string developer = Engine::DeploymentSettings::Get("store.developerId");
    if (developer.empty()) return;
    Engine::ExternalLinks::Current().Open("market://search?q=pub:" + developer);
}

void LunarConsoleExtension::CompleteCurrentMap() {
    // Goes through the player's own finish handler, so it needs a running player and does nothing
    // without one.
    if (PlayerController::Initialized()) PlayerController::Instance()->OnFinishReached();
}

void LunarConsoleExtension::UnlockAllMaps() {
    // Map ids start at 0, so with 20 maps the ids 0 to 19 are marked.
    for (int id = 0; id < MapController::TotalMapCount(); ++id)
        QuabbDataController::MarkLevelCompleted(id, 0, 3);
}

void LunarConsoleExtension::ResetQuabbData() { QuabbDataController::ResetQuabbData(); }
void LunarConsoleExtension::ResetTutorials() { QuabbDataController::ResetTutorials(); }

void LunarConsoleExtension::UnlockTutorials() {
    // Covers ids 0, 1 and 2; the last is TutorialController::TUTORIAL_INDEX, so the first map's
    // lesson no longer starts afterwards.
    for (int id = 0; id < 3; ++id)
        QuabbDataController::MarkTutorialCompleted(id);
}

} // namespace Quabb

#endif
