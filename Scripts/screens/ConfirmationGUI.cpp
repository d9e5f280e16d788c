/*
 * Runs a reusable message dialog with an optional row of buttons. A caller uses Request, then
 * SetText and RequestControls, then Show; Hide switches the dialog off, returns it to the pool and
 * runs the hide action. Layout is on only for the first frame: Show books a next-frame callback
 * that switches the layout parts off, and the next Request switches them on again. Request also
 * clears hasButton, so buttons have to be requested after it and before Show, or the row stays
 * hidden.
 */
#include "Scripts/screens/ConfirmationGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/LineLayout.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/scroll/ContentSizeFitterMax.h"
#include "Scripts/app/Common.h"
#include "Scripts/screens/PanelPool.h"

#include <vector>

namespace Quabb::UI {

using CallbackManagement::CallbackManager;

namespace {
std::vector<Engine::Ref<ConfirmationGUI>>& Pool() {
    return FrameworkStatics::StateOf<ConfirmationGUI, std::vector<Engine::Ref<ConfirmationGUI>>>();
}

// The dialog is itself one of the parent's children, so the last index is the count minus one: 4
// among five.
void OnTop(ConfirmationGUI& dialog) {
    Engine::Transform& transform = dialog.GetTransform();
    if (Engine::Transform* parent = transform.Parent())
        transform.SetSiblingIndex(static_cast<int>(parent->ChildCount()) - 1);
}
} // namespace

void ConfirmationGUI::RemapReferences(const Engine::CloneMap& map) {
    ControlPoolingBehaviour<QuabbButton>::RemapReferences(map);
    Text = map.Remap(Text);
    DarknessObject = map.Remap(DarknessObject);
    MainGroup = map.Remap(MainGroup);
    Fitter = map.Remap(Fitter);
    ButtonLayoutGroup = map.Remap(ButtonLayoutGroup);
}

int ConfirmationGUI::PoolSize() { return static_cast<int>(Pool().size()); }

ConfirmationGUI* ConfirmationGUI::Request() {
    if (ConfirmationGUI* pooled = TakeFromPool(Pool())) {
        // Panels made since it was last shown came after it: it goes on top again.
        OnTop(*pooled);
        // The last showing left the layout parts switched off; they must be on again before a new
        // text can be laid out.
        pooled->SetDefaultState();
        return pooled;
    }
    ConfirmationGUI* dialog = Common::RequestGUI<ConfirmationGUI>();
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    dialog->GetTransform().SetParent(&canvas->GetTransform(), false);
    OnTop(*dialog);
    dialog->SetDefaultState();
    return dialog;
}

// The button row is not switched on here, because Initialize does that according to hasButton.
void ConfirmationGUI::SetDefaultState() {
    if (Engine::LineLayout* group = MainGroup.Get()) group->SetEnabled(true);
    if (Vexo::UI::ContentSizeFitterMax* fitter = Fitter.Get()) fitter->SetEnabled(true);
    hasButton = false;
}

void ConfirmationGUI::SetText(const std::string& text) {
    if (Engine::Label* label = Text.Get()) label->SetText(text);
}

void ConfirmationGUI::RequestControls(int n) {
    ControlPoolingBehaviour<QuabbButton>::RequestControls(n);
    hasButton = true;
}

void ConfirmationGUI::SetupControl(QuabbButton* control) {
    if (control == nullptr) return;
    control->Initialize();
    // Copies of the row's hidden template start switched off.
    control->Owner().SetActive(true);
    if (Engine::LineLayout* row = ButtonLayoutGroup.Get())
        control->GetTransform().SetParent(&row->GetTransform(), false);
}

void ConfirmationGUI::Show(std::function<void()> onHideAction) {
    // This replaces any earlier action, also with an empty one, so a caller that passes null gets
    // no callback on hiding.
    onHide = std::move(onHideAction);
    Initialize();
    Owner().SetActive(true);
}

void ConfirmationGUI::Initialize() {
    if (Engine::LineLayout* row = ButtonLayoutGroup.Get()) {
        // A dialog without buttons has its whole row switched off, not just the row's layout.
        row->Owner().SetActive(hasButton);
        row->SetEnabled(hasButton);
    }
    // New buttons and a new text are laid out in this frame's layout pass.
    if (Engine::LineLayout* row = ButtonLayoutGroup.Get()) row->MarkLayoutChanged();
    if (Engine::LineLayout* group = MainGroup.Get()) group->MarkLayoutChanged();
    if (Vexo::UI::ContentSizeFitterMax* fitter = Fitter.Get()) fitter->MarkLayoutChanged();
    // An earlier booking is dropped first, so that showing the dialog twice in a frame leaves one
    // callback waiting.
    DisableLayoutControlsToken.Cancel();
    DisableLayoutControlsToken = CallbackManager::CallNextFrame(this, MID_DISABLE_LAYOUT_CONTROLS, true);
}

void ConfirmationGUI::Hide() {
    Owner().SetActive(false);
    Pool().emplace_back(this);
    // The action may ask for the next dialog at once: it finds this one in the pool.
    if (onHide.Value()) {
        // The action is moved to a local and the member cleared before the call. If the action
        // shows this same dialog again, the new hide action is neither lost nor written over the
        // one still running.
        const std::function<void()> action = std::move(onHide);
        onHide = nullptr;
        action();
    }
}

void ConfirmationGUI::SetDarknessState(bool shown) {
    if (Engine::SceneObject* darkness = DarknessObject.Get()) darkness->SetActive(shown);
}

void ConfirmationGUI::OnCallback(int methodID, float) {
    // OnDestroy sets this flag; a callback arriving after it must not touch the layout parts any
    // more.
    if (callbackDisabled) {
        DisableLayoutControlsToken.Cancel();
        return;
    }
    if (methodID != MID_DISABLE_LAYOUT_CONTROLS) return;
    // Laid out once in the first frame, then left as it is.
    if (Engine::LineLayout* group = MainGroup.Get()) group->SetEnabled(false);
    if (Vexo::UI::ContentSizeFitterMax* fitter = Fitter.Get()) fitter->SetEnabled(false);
    if (Engine::LineLayout* row = ButtonLayoutGroup.Get()) row->SetEnabled(false);
}

// A callback still waiting is dropped when the dialog is disabled; the next Show books its own.
void ConfirmationGUI::OnDisable() { DisableLayoutControlsToken.Cancel(); }

void ConfirmationGUI::OnDestroy() { callbackDisabled = true; }

} // namespace Quabb::UI
