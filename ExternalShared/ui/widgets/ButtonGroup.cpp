/*
 * Keeps one button of a row selected. The button list is built on first need and fixes the left
 * and right links; Select only records a choice, while SelectCurrent makes the router carry it
 * out. Refresh and Update connect the two by repeating the selection when it is lost. All groups
 * share the record of the last used one, through which SetActiveLast finds its target.
 */
#include "ExternalShared/ui/widgets/ButtonGroup.h"

#include "Engine/ui/EventRouter.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Vexo::UI {

namespace {
struct LastGroup {
    Engine::Ref<ButtonGroup> group;
};
LastGroup& Last() { return FrameworkStatics::StateOf<ButtonGroup, LastGroup>(); }
} // namespace

ButtonGroup* ButtonGroup::lastInstance() { return Last().group.Get(); }

ButtonGroup::~ButtonGroup() = default;

// The search runs once, even if it finds nothing, so buttons added later are not picked up.
const std::vector<Engine::Ref<Engine::PushButton>>& ButtonGroup::Buttons() {
    if (built_) return m_container;
    built_ = true;
    std::vector<Engine::PushButton*> found;
    Owner().GetComponentsInChildren(true, found);
    for (Engine::PushButton* button : found) m_container.emplace_back(button);
    const std::size_t n = m_container.size();
    if (n > 1) {
        for (std::size_t i = 0; i < n; ++i) {
            Engine::PushButton* button = m_container[i].Get();
            // The links wrap round: with three buttons, the first has the third on its left, (0 +
            // 3 - 1) % 3 = 2. Adding n before subtracting keeps the unsigned index from dropping
            // below zero. A single button gets no links.
            button->SetNavigateLeft(m_container[(i + n - 1) % n].Get());
            button->SetNavigateRight(m_container[(i + 1) % n].Get());
        }
    }
    currentSelection = LoopingIndex(static_cast<int>(n));
    return m_container;
}

void ButtonGroup::OnEnable() {
    if (!EnableTouchDevice) {
        SetEnabled(false);
        return;
    }
    const auto& buttons = Buttons();
    if (buttons.empty()) return;
    currentSelection.Set(DefaultSelection);
    Engine::PushButton* button = buttons[static_cast<std::size_t>(static_cast<int>(currentSelection))].Get();
    if (button == nullptr) return;
    if (Engine::EventRouter* router = Engine::EventRouter::Current()) router->SetSelected(&button->Owner());
    // Called directly so the group counts as last used even if the button has no ButtonAnimator to
    // report its selection.
    Select(&button->Owner());
}

void ButtonGroup::Select(Engine::SceneObject* object) {
    const auto& buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].Get() != nullptr && object != nullptr && &buttons[i].Get()->Owner() == object) {
            currentSelection.Set(static_cast<int>(i));
            break;
        }
    }
    // Happens even when the object matched no button; the current selection then stays as it was.
    Last().group = this;
}

void ButtonGroup::SelectCurrent() {
    const auto& buttons = Buttons();
    if (buttons.empty()) return;
    Engine::PushButton* button = buttons[static_cast<std::size_t>(static_cast<int>(currentSelection))].Get();
    if (button == nullptr) return;
    if (Engine::EventRouter* router = Engine::EventRouter::Current()) router->SetSelected(&button->Owner());
    button->OnSelect();
}

void ButtonGroup::Refresh() {
    Engine::EventRouter* router = Engine::EventRouter::Current();
    if (router != nullptr && router->AlreadySelecting()) {
        // Starting a selection inside another one is put off: the flag is a request that Update
        // fulfils.
        selectionCoroutine = true;
        return;
    }
    SelectCurrent();
}

void ButtonGroup::Update() {
    Engine::EventRouter* router = Engine::EventRouter::Current();
    if (router == nullptr) return;
    if (selectionCoroutine) {
        if (router->AlreadySelecting()) return;
        selectionCoroutine = false;
        SelectCurrent();
        return;
    }
    // A selection cleared elsewhere is restored here, so it stays empty only until this group's
    // next update.
    if (router->Selected() == nullptr) Refresh();
}

void ButtonGroup::SetActiveLast() {
    if (ButtonGroup* group = lastInstance()) group->Refresh();
}

} // namespace Vexo::UI
