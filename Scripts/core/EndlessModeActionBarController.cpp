/*
 * Announces the player forms that suit the platforms ahead, so the action bar can offer them. A
 * spawn or a new platform index leads to AnnounceFrom, which collects the coming kinds and has
 * PlayerController turn them into forms. The single instance outlives a run, so Initialize needs a
 * matching Release.
 */
#include "Scripts/core/EndlessModeActionBarController.h"

#include "Scripts/core/ActionbarLayout.h"
#include "Scripts/core/Common.h"
#include "Scripts/core/EventQueue.h"
#include "Scripts/core/MapController.h"
#include "Scripts/core/PlayerController.h"

namespace Quabb {

EndlessModeActionBarController& EndlessModeActionBarController::Instance() {
    static EndlessModeActionBarController instance;
    return instance;
}

void EndlessModeActionBarController::Initialize() {
    // The flag is shared and Release leaves it alone, so it is set anew for each run.
    ActionbarLayout::HideUnused = true;
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
    EventQueue::OnPlayerSpawnedListeners().Add(this);
}

void EndlessModeActionBarController::Release() {
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    EventQueue::OnPlayerSpawnedListeners().Remove(this);
}

void EndlessModeActionBarController::AnnounceFrom(int index) {
    // Both lists belong to Common and are reused, so a listener that keeps the forms has to copy
    // them.
    BufferedList<PlatformTypes>& kinds = Common::PlatformsBuffer();
    BufferedList<PlayerForms>& forms = Common::FormsBuffer();
    MapController::GetPossiblePlatformsTypes(index, PlatformsAhead, kinds);
    PlayerController::GetFirstSuitablePlayerForms(kinds, forms);
    EventQueue::NotifyOnAvailablePlayerFormsChanged(forms);
}

void EndlessModeActionBarController::OnCurrentPlatformIndexChanged(int index) { AnnounceFrom(index); }

void EndlessModeActionBarController::OnPlayerSpawned(const Engine::Vector3&) {
    // Announced while HideUnused is still set, so the first bar is laid out under it.
    AnnounceFrom(0);
    // From the first spawn on, the bar swaps single buttons instead of rebuilding.
    ActionbarLayout::HideUnused = false;
}

} // namespace Quabb
