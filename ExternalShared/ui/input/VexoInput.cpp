/*
 * Answers touch and button queries from the device unless a simulated input is due. A request
 * stores coming frame numbers in the shared state, and the queries compare them with the current
 * frame. A tap therefore expires by itself, while a press is used up by the query that reports it.
 */
#include "ExternalShared/ui/input/VexoInput.h"

#include "Engine/core/Random.h"
#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Vexo::UI {

VexoInput::State& VexoInput::state() { return FrameworkStatics::StateOf<VexoInput, State>(); }

int VexoInput::Frame() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    // Without a host the frame is 0, still above the idle value of -2, so no simulation looks due.
    return host ? host->FrameCount() : 0;
}

int VexoInput::touchCount() {
    const State& s = state();
    const int frame = Frame();
    // The tap replaces the real touches here; GetTouch makes the same test, so count and touches
    // agree.
    if (frame == s.simulateNextTouchPressFrame || frame == s.simulateNextTouchReleaseFrame) return 1;
    return Engine::Input::TouchCount();
}

Engine::Touch VexoInput::GetTouch(int index) {
    const State& s = state();
    const int frame = Frame();
    if (frame == s.simulateNextTouchPressFrame || frame == s.simulateNextTouchReleaseFrame) {
        if (index != 0) return Engine::Touch{};
        Engine::Touch touch;
        touch.fingerId = 0;
        touch.position = s.simulatedTouchPoint;
        touch.phase = frame == s.simulateNextTouchPressFrame ? Engine::TouchPhase::Pressed
                                                             : Engine::TouchPhase::Released;
        return touch;
    }
    if (index < 0 || index >= Engine::Input::TouchCount()) return Engine::Touch{};
    return Engine::Input::GetTouch(index);
}

bool VexoInput::GetMouseButtonDown(int button) {
    State& s = state();
    const int frame = Frame();
    // A request made in frame 10 stores 11, so a query in frame 10 or 11 passes; the -2 then sends
    // later queries to the device.
    if (frame <= s.simulateNextMouseButtonDownFrame) {
        s.simulateNextMouseButtonDownFrame = -2;
        return true;
    }
    // The window gives one pointer button; only the primary one goes down.
    return button == 0 && Engine::Input::PointerWentDown();
}

void VexoInput::SimulateTouchClick() {
    State& s = state();
    const Engine::Drawing& drawing = Engine::Host::Current().Draw();
    s.simulatedTouchPoint = {static_cast<float>(Engine::Random::Range(0, drawing.ScreenWidth())),
                             static_cast<float>(Engine::Random::Range(0, drawing.ScreenHeight()))};
    // Asked in frame 10, the tap is pressed in 11 and released in 12.
    s.simulateNextTouchPressFrame = Frame() + 1;
    s.simulateNextTouchReleaseFrame = Frame() + 2;
}

void VexoInput::SimulateMouseButtonDown() { state().simulateNextMouseButtonDownFrame = Frame() + 1; }

Engine::Vector2 VexoInput::simulatedTouchPoint() { return state().simulatedTouchPoint; }

} // namespace Vexo::UI
