/*
 * Turns pointer, selection and group events into a single state and shows it as a tint on the
 * target visual. The handlers update a flag and call ApplyState, which asks State which flag wins
 * and colours the renderer. Selection goes through the current EventRouter, which calls back
 * OnSelect and OnDeselect.
 */
#include "Engine/ui/Control.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "Engine/ui/Visual.h"

namespace Engine {

// A clone tints and navigates among its own parts, not the source's.
void Control::RemapReferences(const CloneMap& map) {
    Behaviour::RemapReferences(map);
    target_ = map.Remap(target_);
    left_ = map.Remap(left_);
    right_ = map.Remap(right_);
}

void Control::SetInteractable(bool value) {
    if (value == interactable_) return;
    interactable_ = value;
    // The flag is already changed here, so this asks whether the control has just become unusable
    // while selected.
    if (!IsInteractable() && EventRouter::Current() && EventRouter::Current()->Selected() == &Owner())
        EventRouter::Current()->SetSelected(nullptr);
    ApplyState();
}

// The groups' answer is a cached copy, refreshed in OnEnable and OnGroupsChanged.
bool Control::IsInteractable() const { return interactable_ && groupsAllow_; }

void Control::SetTargetVisual(Visual* visual) {
    target_ = visual;
    ApplyState();
}

// The order of the tests is the priority: a control that is hovered, selected and pressed shows
// Pressed, then Selected on release, and Highlighted once deselected if the pointer is still over
// it.
ControlState Control::State() const {
    if (!IsInteractable()) return ControlState::Disabled;
    if (pressed_) return ControlState::Pressed;
    if (selected_) return ControlState::Selected;
    if (hovered_) return ControlState::Highlighted;
    return ControlState::Normal;
}

void Control::ApplyState() {
    Visual* visual = target_.Get();
    if (visual == nullptr) return;
    Color tint = tints_.normal;
    switch (State()) {
    case ControlState::Normal:
        tint = tints_.normal;
        break;
    case ControlState::Highlighted:
        tint = tints_.highlighted;
        break;
    case ControlState::Pressed:
        tint = tints_.pressed;
        break;
    case ControlState::Selected:
        tint = tints_.selected;
        break;
    case ControlState::Disabled:
        tint = tints_.disabled;
        break;
    }
    // The tint goes on the renderer, so it multiplies the visual's own colour without a rebuild.
    visual->Renderer().SetColor(tint);
}

void Control::Awake() {
    // A target that was already set is kept; otherwise the object's own visual is used.
    if (!target_) target_ = Owner().GetComponent<Visual>();
}

void Control::OnEnable() {
    groupsAllow_ = InterfaceGroup::Of(Owner()).interactable;
    ApplyState();
}

// Event dispatch skips disabled behaviours, so a later exit or release would not clear these
// flags.
void Control::OnDisable() {
    hovered_ = pressed_ = selected_ = false;
    ApplyState();
}

void Control::OnGroupsChanged() {
    groupsAllow_ = InterfaceGroup::Of(Owner()).interactable;
    ApplyState();
}

// Noted even while not interactable, so a control enabled under the pointer shows Highlighted at
// once.
void Control::OnPointerEnter(PointerData&) {
    hovered_ = true;
    ApplyState();
}

void Control::OnPointerExit(PointerData&) {
    hovered_ = false;
    ApplyState();
}

void Control::OnPointerDown(PointerData&) {
    if (!IsInteractable()) return;
    // Selecting can call OnSelect immediately, while the press is not yet set; the ApplyState
    // below then replaces that tint with Pressed.
    if (EventRouter* router = EventRouter::Current()) router->SetSelected(&Owner());
    pressed_ = true;
    ApplyState();
}

// Does not ask for interactability, so a press ends even if the control was disabled during it.
void Control::OnPointerUp(PointerData&) {
    pressed_ = false;
    ApplyState();
}

void Control::OnSelect() {
    selected_ = true;
    ApplyState();
}

void Control::OnDeselect() {
    selected_ = false;
    ApplyState();
}

} // namespace Engine
