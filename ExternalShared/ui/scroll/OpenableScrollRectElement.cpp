/*
 * Shows a list row as open or closed and passes presses of its button to the manager found among
 * its ancestors. SetUp derives the state from the item's height, so a view given another item
 * takes on that item's state. SetOpened and SetClosed switch the parts on or off, and SetOpenState
 * sets the look in between.
 */
#include "ExternalShared/ui/scroll/OpenableScrollRectElement.h"

#include "Engine/core/Quaternion.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/ClipRect.h"
#include "ExternalShared/ui/scroll/OpenableScrollRectElementManager.h"
#include "ExternalShared/ui/scroll/ScrollRectItem.h"

namespace Vexo::UI {

void OpenableScrollRectElement::RemapReferences(const Engine::CloneMap& map) {
    ScrollRectElement::RemapReferences(map);
    // A copied row needs references to its own parts rather than those of its template.
    Highlight = map.Remap(Highlight.Get());
    OpenButton = map.Remap(OpenButton.Get());
    BottomContainer = map.Remap(BottomContainer.Get());
}

OpenableScrollRectElementManager* OpenableScrollRectElement::Manager() {
    if (!managerLooked_) {
        // Set before the search, so a failed search is not repeated; the row should already be
        // under its manager at the first call. The search starts at the row itself and takes the
        // nearest match.
        managerLooked_ = true;
        for (Engine::Transform* node = &GetTransform(); node != nullptr; node = node->Parent()) {
            if (auto* manager = node->Owner().GetComponent<OpenableScrollRectElementManager>()) {
                m_manager = manager;
                break;
            }
        }
    }
    return m_manager.Get();
}

void OpenableScrollRectElement::SetUp(ScrollRectItem* item) {
    cachedScrollRectItem = item;
    // A null item, or a height of exactly kOpenHeight, gives a closed row.
    if (item != nullptr && item->height() > kOpenHeight) {
        SetOpened();
    } else {
        SetClosed();
    }
}

void OpenableScrollRectElement::SetOpened() {
    isOpen = true;
    if (Engine::Visual* highlight = Highlight.Get()) highlight->Owner().SetActive(true);
    // Checking first keeps repeated opening from stacking clip components.
    if (Owner().GetComponent<Engine::ClipRect>() == nullptr) Owner().AddComponent<Engine::ClipRect>();
    if (Engine::SceneObject* bottom = BottomContainer.Get()) bottom->SetActive(true);
    SetOpenState(1.0f);
}

void OpenableScrollRectElement::SetClosed() {
    isOpen = false;
    if (Engine::SceneObject* bottom = BottomContainer.Get()) bottom->SetActive(false);
    SetOpenState(0.0f);
    if (Engine::Visual* highlight = Highlight.Get()) {
        highlight->Renderer().SetAlpha(0.0f);
        highlight->Owner().SetActive(false);
    }
    // Removed at once, so that opening again in the same frame does not find a component about to
    // vanish.
    if (Engine::ClipRect* mask = Owner().GetComponent<Engine::ClipRect>()) Engine::DestroyNow(mask);
    if (Engine::RectangleTransform* button = OpenButton.Get())
        button->GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
}

// Changes only the look, not isOpen: at p 0.5 the highlight has half its alpha and the button half
// its open rotation.
void OpenableScrollRectElement::SetOpenState(float p) {
    if (Engine::Visual* highlight = Highlight.Get()) highlight->Renderer().SetAlpha(p);
    if (Engine::RectangleTransform* button = OpenButton.Get())
        button->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(openButtonState * p));
}

void OpenableScrollRectElement::OnOpenButton() {
    // The row does not open itself here; the manager receives the item last given to SetUp.
    if (OpenableScrollRectElementManager* manager = Manager()) manager->Open(cachedScrollRectItem);
}

} // namespace Vexo::UI
