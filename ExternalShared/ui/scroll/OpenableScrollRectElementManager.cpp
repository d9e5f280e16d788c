/*
 * Toggles rows by running one timed job that writes the row's height and passes the same fraction
 * to its view. Open chooses between closing, switching and opening, StartOpening and StartClosing
 * record the row and the direction, and OnCallback applies each tick. One token holds the job, so
 * the old one is cancelled before a new one takes its place.
 */
#include "ExternalShared/ui/scroll/OpenableScrollRectElementManager.h"

#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/scroll/OpenableScrollRectElement.h"
#include "ExternalShared/ui/scroll/ScrollRectItem.h"

namespace Vexo::UI {

using CallbackManagement::CallbackManager;

OpenableScrollRectElementManager::~OpenableScrollRectElementManager() { SetHeightToken.Cancel(); }

void OpenableScrollRectElementManager::RemapReferences(const Engine::CloneMap& map) {
    Engine::Behaviour::RemapReferences(map);
    // A copied manager has to drive the list copied along with it, not the one it was cloned from.
    SRect = map.Remap(SRect.Get());
}

// Null when the row has no view at the moment or a view of another type; callers still change the
// row's height and skip only the view.
OpenableScrollRectElement* OpenableScrollRectElementManager::ViewOf(ScrollRectItem* item) {
    return item ? dynamic_cast<OpenableScrollRectElement*>(item->uiItem()) : nullptr;
}

void OpenableScrollRectElementManager::Open(ScrollRectItem* item) {
    if (item == nullptr) return;
    if (item == OpenedElement) {
        StartClosing(item);
        OpenedElement = nullptr;
        AudioManager::PlaySound("SFX/UI/Buttons/Close");
        return;
    }
    if (ScrollRectItem* previous = OpenedElement) {
        // The other row closes at once; the animation goes to the new one.
        SetHeightToken.Cancel();
        previous->height(kClosedHeight);
        if (OpenableScrollRectElement* view = ViewOf(previous)) view->SetClosed();
    }
    OpenedElement = item;
    StartOpening(item);
    AudioManager::PlaySound("SFX/UI/Buttons/Open");
}

void OpenableScrollRectElementManager::StartOpening(ScrollRectItem* item) {
    currentItem = item;
    setVisibility = true;
    if (OpenableScrollRectElement* view = ViewOf(item)) view->SetOpened();
    SetHeightToken.Cancel();
    SetHeightToken = CallbackManager::PeriodicCallback(this, MID_SET_HEIGHT, kSeconds, true);
}

void OpenableScrollRectElementManager::StartClosing(ScrollRectItem* item) {
    currentItem = item;
    setVisibility = false;
    SetHeightToken.Cancel();
    SetHeightToken =
        CallbackManager::PeriodicCallbackInverse(this, MID_SET_HEIGHT, MID_SET_HEIGHT_FINISHED, kSeconds, true);
}

void OpenableScrollRectElementManager::OnCallback(int methodID, float time) {
    if (callbackDisabled) {
        SetHeightToken.Cancel();
        return;
    }
    OptimizedVerticalScrollRect* list = SRect.Get();
    if (methodID == MID_SET_HEIGHT && currentItem != nullptr) {
        // At time 0.5 this gives 100 + 100 * 0.5 = 150. Closing uses the same formula with time
        // running backwards.
        currentItem->height(kClosedHeight + (kOpenHeight - kClosedHeight) * time);
        if (OpenableScrollRectElement* view = ViewOf(currentItem)) view->SetOpenState(time);
        if (list != nullptr) {
            // Only an opening row scrolls the list to stay in sight.
            if (setVisibility) list->SetVisible(currentItem, false);
            list->CalculateNeeds(false);
        }
    } else if (methodID == MID_SET_HEIGHT_FINISHED) {
        if (OpenableScrollRectElement* view = ViewOf(currentItem)) view->SetClosed();
        if (list != nullptr) list->CalculateNeeds(false);
    }
}

} // namespace Vexo::UI
