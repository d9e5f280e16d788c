/*
 * Turns a change of the current platform index into a notice of the forms the next phase needs.
 * The single shared instance hears of such changes only between Initialize, which adds it as a
 * listener, and Release, which removes it.
 */
#include "Scripts/core/StoryModeActionBarController.h"

#include "Scripts/core/ActionbarLayout.h"
#include "Scripts/core/EventQueue.h"
#include "Scripts/core/PhaseController.h"

namespace Quabb {

StoryModeActionBarController& StoryModeActionBarController::Instance() {
    static StoryModeActionBarController instance;
    return instance;
}

void StoryModeActionBarController::Initialize() {
    ActionbarLayout::HideUnused = true;
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
}

void StoryModeActionBarController::Release() {
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
}

void StoryModeActionBarController::OnCurrentPlatformIndexChanged(int index) {
    // A null result means there are no forms to announce for this index, so no notice goes out.
    if (const BufferedList<PlayerForms>* forms = PhaseController::GetNextPhaseForms(index))
        EventQueue::NotifyOnAvailablePlayerFormsChanged(*forms);
}

} // namespace Quabb
