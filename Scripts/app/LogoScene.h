#pragma once

namespace Quabb {

// The objects of the logo scene: its own canvas over the screen with the backdrop, the logo,
// the map-download line and the `Logo` component that runs the scene.
void BuildLogoScene();

} // namespace Quabb
