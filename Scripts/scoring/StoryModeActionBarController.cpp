/*
 * Answers platform index events with the forms PhaseController has for that platform, from
 * Initialize until Release.
 */
#include "Scripts/scoring/StoryModeActionBarController.h"

#include "Scripts/scoring/ActionbarLayout.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/scoring/PhaseController.h"

namespace Quabb {

StoryModeActionBarController& StoryModeActionBarController::Instance() {
    static StoryModeActionBarController instance;
    return instance;
}

void StoryModeActionBarController::Initialize() {
    // Release does not undo this; the flag keeps its value when the feeder stops.
    ActionbarLayout::HideUnused = true;
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
}

void StoryModeActionBarController::Release() {
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
}

void StoryModeActionBarController::OnCurrentPlatformIndexChanged(int index) {
    // Null means that no phase change is due here, and nothing is announced.
    if (const BufferedList<PlayerForms>* forms = PhaseController::GetNextPhaseForms(index))
        EventQueue::NotifyOnAvailablePlayerFormsChanged(*forms);
}

} // namespace Quabb
