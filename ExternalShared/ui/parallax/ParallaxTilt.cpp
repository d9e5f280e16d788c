/*
 * Holds the stateless arithmetic of the tilt offset and the test for a pointer within the screen;
 * callers keep the offset between steps.
 */
#include "ExternalShared/ui/parallax/ParallaxTilt.h"

#include "Engine/input/Input.h"
#include "Engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace ParallaxTilt {

Engine::Vector2 Step(Engine::Vector2 current, Engine::Vector3 rate, float delta) {
    const Engine::Vector3 v = rate * (0.05f * delta * 60.0f);
    float h = v.y;
    // Only outward motion is damped; motion back to the centre keeps its full speed. At x 0.4 a
    // step of 0.05 shrinks to 0.05 * 0.6 = 0.03, giving 0.43.
    if ((h < 0.0f && current.x < 0.0f) || (h > 0.0f && current.x > 0.0f)) h *= 1.0f - std::fabs(current.x);
    float w = v.x;
    // The signs are the reverse of those for x because w is subtracted below: a positive w pushes
    // a negative y further out.
    if ((w > 0.0f && current.y < 0.0f) || (w < 0.0f && current.y > 0.0f)) w *= 1.0f - std::fabs(current.y);
    Engine::Vector2 next{std::clamp(current.x + h, -0.5f, 0.5f), std::clamp(current.y - w, -0.5f, 0.5f)};
    // A rate that is not a number leaves the offset where it was.
    if (!std::isfinite(next.x)) next.x = current.x;
    if (!std::isfinite(next.y)) next.y = current.y;
    return next;
}

Engine::Rect ScreenRect() {
    return {0.0f, 0.0f, static_cast<float>(Engine::Screen::Width()),
            static_cast<float>(Engine::Screen::Height())};
}

bool PointerOnScreen() {
    const Engine::Vector2 pointer = Engine::Input::PointerPosition();
    const Engine::Rect screen = ScreenRect();
    // The far edges are excluded: on a screen 1920 wide, x 1919 is inside and 1920 is not.
    return pointer.x >= screen.x && pointer.y >= screen.y && pointer.x < screen.x + screen.width &&
           pointer.y < screen.y + screen.height;
}

} // namespace ParallaxTilt
