#pragma once

#include "Scripts/events/EventListeners.h"
#include "Scripts/scoring/IActionBarController.h"

namespace Quabb {

// Feeds the action bar of a story map phase by phase: phase 0's forms at the start, the next
// phase's forms once the character stands on the last platform of a phase.
class StoryModeActionBarController : public IActionBarController,
                                     public IOnCurrentPlatformIndexChangedListener {
public:
    static StoryModeActionBarController& Instance();

    void Initialize() override;
    void Release() override;
    void OnCurrentPlatformIndexChanged(int index) override;

private:
    StoryModeActionBarController() = default;
};

} // namespace Quabb
