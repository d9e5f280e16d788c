#pragma once

namespace Quabb::UI {

// The main-menu scene: the camera with the sky, the hills along the path, the path's line, the
// selection highlight, the figure, the touch input and the map path's controller (which lays
// the buttons out when the menu is set up).
void BuildMainMenuScene();

} // namespace Quabb::UI
