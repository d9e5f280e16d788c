/*
 * Passes pointer down, up and click on as parameterless events while the control is enabled and
 * interactable. Down and up run the base handler first, even when no event follows.
 */
#include "ExternalShared/ui/input/PointerEventsHandler.h"

namespace Vexo::UI {

void PointerEventsHandler::OnPointerDown(Engine::PointerData& data) {
    Engine::Control::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable()) onPointerDown.Invoke();
}

void PointerEventsHandler::OnPointerUp(Engine::PointerData& data) {
    Engine::Control::OnPointerUp(data);
    if (IsActiveAndEnabled() && IsInteractable()) onPointerUp.Invoke();
}

void PointerEventsHandler::OnPointerClick(Engine::PointerData&) {
    if (IsActiveAndEnabled() && IsInteractable()) onPointerClick.Invoke();
}

} // namespace Vexo::UI
