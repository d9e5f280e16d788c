/*
 * Writes the shared flags and raises the pause and highlight events.
 */
#include "Scripts/app/GameState.h"

#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/events/EventQueue.h"

namespace Quabb {

void GameState::IsPaused(bool value) {
    // Stored before the event, so a listener that reads the flag sees the new value.
    _IsPaused = value;
    EventQueue::NotifyOnGamePaused(value);
}

void GameState::hasHighlight(bool value) {
    s_HighlightActivated = value;
    EventQueue::NotifyOnHighlightChanged(value);
}

void GameState::Reset() {
    IsInGame = false;
    IsEndlessMode = false;
    IsPauseMode = false;
    IsFirstDeath = false;
    IsPaused(false);
    hasHighlight(false);
    IsFromVideo = false;
}

// The initialiser exists for its side effect: it registers RestoreStartValues during static
// initialisation, and the comma expression then yields true.
const bool GameState::restoresWithEachHost =
    (FrameworkStatics::AddReset(&GameState::RestoreStartValues), true);

void GameState::RestoreStartValues() {
    LastFinishedLevel = -2;
    IsEndlessMode = IsPauseMode = IsFirstDeath = IsFromVideo = CheatMode = IsInGame = false;
    _IsPaused = s_HighlightActivated = false;
}

} // namespace Quabb
