#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/input/Input.h"

namespace Vexo::UI {

// The framework's view of the device input: the device's touches and button, with one
// simulated tap or press slipped in when asked for.
class VexoInput {
public:
    static int touchCount();
    // An empty touch for an index not below the count.
    static Engine::Touch GetTouch(int index);
    // The device's button-down, or true once for a simulated press (whatever the button).
    static bool GetMouseButtonDown(int button);

    // A tap at a random screen point: begins next frame, ends the frame after.
    static void SimulateTouchClick();
    // The next GetMouseButtonDown from now until the end of the next frame answers true.
    static void SimulateMouseButtonDown();
    static Engine::Vector2 simulatedTouchPoint();

private:
    struct State {
        // No simulation is pending until one is requested.
        int simulateNextMouseButtonDownFrame = -2;
        int simulateNextTouchPressFrame = -2;
        int simulateNextTouchReleaseFrame = -2;
        Engine::Vector2 simulatedTouchPoint{};
    };
    static State& state();
    static int Frame();
};

} // namespace Vexo::UI
