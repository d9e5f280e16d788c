#pragma once

#include "Scripts/events/EventListeners.h"

namespace Quabb {

// Turns the start of a map and the end of a completed one into analytics events.
class QuabbAnalytics : public IOnLevelStartedListener, public IOnLevelEndedListener {
public:
    static QuabbAnalytics& Instance();
    // Listens to the level events; called once at start-up.
    static void Init();

    void OnLevelStarted(int levelID) override;
    void OnLevelEnded(int levelID, bool completed) override;
};

} // namespace Quabb
