#pragma once

#if QUABB_DEBUG_TOOLS

namespace Quabb {

// The game's side of the debug console: its start-up entry, the refresh when the console
// opens, and the game's developer actions (which the console does not list; they are called
// from code and tests). Development builds only.
class LunarConsoleExtension {
public:
    // Start-up entry after the first scene.
    static void RegisterActions();
    static void OnConsoleOpened();

    static void SimulateBackButton();
    // The store's page of the maker's apps; the developer id is a deployment value
    // ("store.developerId"), nothing opens without one.
    static void OpenDevLink2();
    static void CompleteCurrentMap();
    static void UnlockAllMaps();
    static void ResetQuabbData();
    static void ResetTutorials();
    static void UnlockTutorials();
};

} // namespace Quabb

#endif
