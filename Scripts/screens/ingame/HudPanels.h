#pragma once

namespace Quabb::UI {

// The fading panels of a run are made by the game controller; until then these do nothing.
template <class Panel> void ShowPanel() {
    if (Panel* panel = Panel::currentGUI()) panel->ShowGUI(false);
}
template <class Panel> void HidePanel() {
    if (Panel* panel = Panel::currentGUI()) panel->HideGUI();
}

} // namespace Quabb::UI
