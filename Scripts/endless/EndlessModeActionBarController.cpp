/*
 * Keeps the action bar supplied with player forms during an endless run. Spawns and platform
 * changes arrive through the event hub and both end in AnnounceFrom, which turns the upcoming
 * platform types into forms and broadcasts them. Initialize must run first to register for the
 * events, and Release undoes that.
 */
#include "Scripts/endless/EndlessModeActionBarController.h"

#include "Scripts/scoring/ActionbarLayout.h"
#include "Scripts/app/Common.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/app/MapController.h"
#include "Scripts/player/PlayerController.h"

namespace Quabb {

EndlessModeActionBarController& EndlessModeActionBarController::Instance() {
    static EndlessModeActionBarController instance;
    return instance;
}

void EndlessModeActionBarController::Initialize() {
    ActionbarLayout::HideUnused = true;
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
    EventQueue::OnPlayerSpawnedListeners().Add(this);
}

void EndlessModeActionBarController::Release() {
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    EventQueue::OnPlayerSpawnedListeners().Remove(this);
}

void EndlessModeActionBarController::AnnounceFrom(int index) {
    // Both lists are borrowed from Common rather than built per call. The platform types must be
    // filled in first, because the forms are derived from them.
    BufferedList<PlatformTypes>& kinds = Common::PlatformsBuffer();
    BufferedList<PlayerForms>& forms = Common::FormsBuffer();
    MapController::GetPossiblePlatformsTypes(index, PlatformsAhead, kinds);
    PlayerController::GetFirstSuitablePlayerForms(kinds, forms);
    EventQueue::NotifyOnAvailablePlayerFormsChanged(forms);
}

void EndlessModeActionBarController::OnCurrentPlatformIndexChanged(int index) { AnnounceFrom(index); }

void EndlessModeActionBarController::OnPlayerSpawned(const Engine::Vector3&) {
    // On the first spawn this announcement still goes out with HideUnused as Initialize set it,
    // since listeners run before the call returns.
    AnnounceFrom(0);
    // From the first spawn on, the bar swaps single buttons instead of rebuilding.
    ActionbarLayout::HideUnused = false;
}

} // namespace Quabb
