/*
 * Turns a cursor position set by code into pointer data and feeds it to the base input module.
 * BuildMouseState refreshes the left, right and middle pointers from one raycast and clears the
 * button flags. Process then sends movement and drag, while SimulateClick sends just a press and
 * release.
 */
#include "ExternalShared/ui/input/FakeInputModule.h"

#include "Engine/ui/EventRouter.h"

namespace Vexo::UI {

Engine::PointerData& CursorInputModule::BuildMouseState() {
    // All three first: making one may move the others in memory.
    GetPointerData(kRightId, true);
    GetPointerData(kMiddleId, true);
    bool created = false;
    Engine::PointerData& left = *GetPointerData(kLeftId, true, &created);
    // A new pointer starts at the cursor, so its first delta is zero and not a jump from the
    // origin.
    if (created) left.position = m_cursorPos;
    left.Reset();
    // Taken before the position is overwritten: from (10, 10) to (14, 10) gives (4, 0).
    left.delta = m_cursorPos - left.position;
    left.position = m_cursorPos;
    left.button = Engine::PointerButton::Left;
    raycastResults_.clear();
    if (Engine::EventRouter* router = Router()) router->RaycastAll(left, raycastResults_);
    left.pointerCurrentRaycast = raycastResults_.empty() ? Engine::HitRecord{} : raycastResults_.front();
    raycastResults_.clear();
    const Engine::PointerButton buttons[] = {Engine::PointerButton::Right, Engine::PointerButton::Middle};
    const int ids[] = {kRightId, kMiddleId};
    for (int i = 0; i < 2; ++i) {
        Engine::PointerData& other = *GetPointerData(ids[i], false);
        other.position = left.position;
        other.delta = left.delta;
        other.scrollDelta = left.scrollDelta;
        other.pointerCurrentRaycast = left.pointerCurrentRaycast;
        other.button = buttons[i];
    }
    for (ButtonState* state : {&m_MouseState.left, &m_MouseState.right, &m_MouseState.middle}) {
        state->pressed = false;
        state->released = false;
    }
    return left;
}

void CursorInputModule::Process() {
    Engine::PointerData& left = BuildMouseState();
    ProcessMove(left);
    ProcessDrag(left);
}

void FakeInputModule::SimulateClick() {
    Engine::PointerData& left = BuildMouseState();
    // Set after the build, which clears both flags; they stay set until the next build.
    m_MouseState.left.pressed = true;
    m_MouseState.left.released = true;
    ProcessPress(left, m_MouseState.left.pressed, m_MouseState.left.released);
}

} // namespace Vexo::UI
