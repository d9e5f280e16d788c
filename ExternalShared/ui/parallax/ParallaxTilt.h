#pragma once

#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

// What both parallax drivers share.
namespace ParallaxTilt {

// One gyroscope step of a tilt offset: the rate, scaled by 0.05 for each 60th of a second
// of `delta` (so the motion does not depend on the frame rate), slowed down as the offset
// moves further out, and the result kept within -0.5..0.5 on both axes.
Engine::Vector2 Step(Engine::Vector2 current, Engine::Vector3 rate, float delta);

// The screen in pixels, from (0, 0).
Engine::Rect ScreenRect();

// The pointer lies on the screen.
bool PointerOnScreen();

} // namespace ParallaxTilt
