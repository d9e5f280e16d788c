/*
 * Forwards level starts and completed level ends to GoogleAnalytics through one listener object,
 * which Init adds to both lists.
 */
#include "Scripts/services/QuabbAnalytics.h"

#include "ExternalShared/services/analytics/GoogleAnalytics.h"
#include "Scripts/events/EventQueue.h"

#include <string>

namespace Quabb {

// A static local, so the address given to the listener lists stays valid.
QuabbAnalytics& QuabbAnalytics::Instance() {
    static QuabbAnalytics instance;
    return instance;
}

void QuabbAnalytics::Init() {
    EventQueue::OnLevelStartedListeners().Add(&Instance());
    EventQueue::OnLevelEndedListeners().Add(&Instance());
}

void QuabbAnalytics::OnLevelStarted(int levelID) {
    GoogleAnalytics::LogEvent("OnLevelStarted", std::to_string(levelID));
}

void QuabbAnalytics::OnLevelEnded(int levelID, bool completed) {
    if (completed) GoogleAnalytics::LogEvent("OnLevelEnded", std::to_string(levelID));
}

} // namespace Quabb
