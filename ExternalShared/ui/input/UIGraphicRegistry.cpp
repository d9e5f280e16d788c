/*
 * Maps each canvas address to the receivers registered for it. UIRaycastReceiver adds and removes
 * itself here, and UIGraphicRaycaster reads the lists.
 */
#include "ExternalShared/ui/input/UIGraphicRegistry.h"

#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"

namespace Vexo::UI {

UIGraphicRegistry::State& UIGraphicRegistry::state() { return FrameworkStatics::StateOf<UIGraphicRegistry, State>(); }

void UIGraphicRegistry::RegisterGraphicForCanvas(Engine::Surface* c, UIRaycastReceiver* receiver) {
    // A receiver with no enclosing canvas is simply not listed, and unregistering it does nothing
    // either.
    if (c == nullptr) return;
    state().s_Receivers[c].push_back(receiver);
}

void UIGraphicRegistry::UnregisterGraphicForCanvas(Engine::Surface* c, UIRaycastReceiver* receiver) {
    if (c == nullptr) return;
    auto& receivers = state().s_Receivers;
    const auto found = receivers.find(c);
    if (found == receivers.end()) return;
    ReceiverList& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Get() == receiver) {
            // Erasing invalidates the iterator, so the loop has to end here. From [A, B, A],
            // removing A leaves [B, A].
            list.erase(it);
            break;
        }
    }
    // An empty entry goes, so a later canvas at the same address starts clean.
    if (list.empty()) receivers.erase(found);
}

const UIGraphicRegistry::ReceiverList& UIGraphicRegistry::GetGraphicsForCanvas(const Engine::Surface* c) {
    State& s = state();
    // Uses find because operator[] would add an entry for every canvas asked about. The returned
    // reference ends with its entry, so don't keep it across an unregistration.
    const auto found = s.s_Receivers.find(c);
    return found == s.s_Receivers.end() ? s.s_EmptyList : found->second;
}

} // namespace Vexo::UI
