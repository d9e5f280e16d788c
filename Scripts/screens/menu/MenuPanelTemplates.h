#pragma once

namespace Quabb::UI {

// The options and endless panels' templates ("GUI/OptionsGUI", "GUI/EndlessModeGUI",
// "GUI/ScrollableHeaderGUI"), built in code over the content bundle's pictures.
void RegisterMenuPanelTemplates();

} // namespace Quabb::UI
