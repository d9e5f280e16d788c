#pragma once

namespace Quabb {

// The action bar's layout mode, set by the action-bar feeders and read by the action bar on
// every announcement of the available forms. True: the bar is rebuilt from the announced list;
// false: only buttons whose form left the list take the new forms.
class ActionbarLayout {
public:
    static bool HideUnused;

private:
    // Back to the start values as each game ends, so the next one starts clean.
    static void RestoreStartValues();
    static const bool restoresWithEachHost;
};

} // namespace Quabb
