/*
 * Forwards show and hide to the panel's IGUI side and keeps the two backdrops in step with it.
 * Marker components on the panel's own object decide whether blur or darkness is wanted. The dark
 * layer is stored in the panel's RequestDarkness marker, so a later Hide or Replace can find it
 * again.
 */
#include "Scripts/screens/PanelManager.h"

#include "Engine/objects/SceneObject.h"
#include "ExternalShared/media/post/PostEffectManager.h"
#include "ExternalShared/media/post/RequestBlur.h"
#include "Scripts/screens/IGUI.h"
#include "Scripts/screens/ingame/DarknessGUI.h"
#include "Scripts/screens/ingame/RequestDarkness.h"

#include <stdexcept>

namespace Quabb::UI {

namespace {

// A cast across the class tree: the control must be a component that also implements IGUI,
// otherwise this throws.
IGUI& Panel(Engine::Component& control) {
    auto* panel = dynamic_cast<IGUI*>(&control);
    if (panel == nullptr) throw std::logic_error("PanelManager: the control is not a panel");
    return *panel;
}

bool Blurs(Engine::Component& control) { return control.Owner().GetComponent<RequestBlur>() != nullptr; }
RequestDarkness* Darkens(Engine::Component& control) { return control.Owner().GetComponent<RequestDarkness>(); }

} // namespace

void PanelManager::Show(Engine::Component& control) {
    Panel(control).Show();
    if (Blurs(control)) PostEffectManager::Show();
    if (RequestDarkness* marker = Darkens(control)) marker->Darkness(DarknessGUI::ShowAsParent(control));
}

void PanelManager::Hide(Engine::Component& control) {
    Panel(control).Hide();
    if (Blurs(control)) PostEffectManager::Hide();
    if (RequestDarkness* marker = Darkens(control)) marker->Free();
}

// A backdrop that both panels want is left standing instead of being removed and added again. From
// a blurred panel to a blurred one neither blur call is made; from blurred to plain only Hide is.
void PanelManager::Replace(Engine::Component& from, Engine::Component& to) {
    Panel(from).Hide();
    Panel(to).Show();
    const bool fromBlur = Blurs(from);
    const bool toBlur = Blurs(to);
    if (fromBlur && !toBlur) PostEffectManager::Hide();
    if (toBlur && !fromBlur) PostEffectManager::Show();
    RequestDarkness* fromDark = Darkens(from);
    RequestDarkness* toDark = Darkens(to);
    if (fromDark != nullptr && toDark == nullptr) {
        fromDark->Free();
    } else if (toDark != nullptr && fromDark == nullptr) {
        toDark->Darkness(DarknessGUI::ShowAsParent(to));
    } else if (fromDark != nullptr && toDark != nullptr) {
        // Both want darkness, so the existing layer passes from one marker to the other.
        DarknessGUI::Reparent(*fromDark, *toDark);
    }
}

} // namespace Quabb::UI
