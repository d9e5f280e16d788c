/*
 * Passes show, hide and title calls of a framed window on to the parts it refers to, doing nothing
 * where a part's handle is empty. Added content nodes are hung under ChildNode and remembered for
 * removal.
 */
#include "Scripts/screens/BasePanelGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/ui/herp/HerpElement.h"

namespace Quabb::UI {

// A cloned window has to point at its own parts, not at those of its source, so every handle goes
// through the map.
void BasePanelGUI::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    Herp = map.Remap(Herp);
    TitleText = map.Remap(TitleText);
    CloseButton = map.Remap(CloseButton);
    ChildNode = map.Remap(ChildNode);
}

void BasePanelGUI::Show() {
    if (Vexo::UI::HerpElement* herp = Herp.Get()) herp->show();
}

void BasePanelGUI::Hide() {
    if (Vexo::UI::HerpElement* herp = Herp.Get()) herp->hide();
}

void BasePanelGUI::ForceHide() {
    if (Vexo::UI::HerpElement* herp = Herp.Get()) herp->forceHide();
}

void BasePanelGUI::OnClick() {
    if (onClick.Value()) onClick.Value()();
}

void BasePanelGUI::SetTitle(const std::string& title) {
    if (Engine::Label* label = TitleText.Get()) label->SetText(title);
}

void BasePanelGUI::AddChildNode(Engine::Transform& t) {
    // The node is recorded even when there is no ChildNode to hang it under.
    childNodes.emplace_back(&t);
    if (Engine::RectangleTransform* node = ChildNode.Get()) t.SetParent(&node->GetTransform(), false);
}

void BasePanelGUI::RemoveChildNodes() {
    for (const Engine::Ref<Engine::Transform>& node : childNodes)
        if (Engine::Transform* t = node.Get()) t->SetParent(nullptr, false);
}

} // namespace Quabb::UI
