/*
 * Relays what the framework reports about a video's start, skip and completion to the event queue,
 * once Register has put an instance into AdService.
 */
#include "Scripts/services/ad/AdServiceLogger.h"

#include "ExternalShared/services/ad/AdService.h"
#include "Scripts/events/EventQueue.h"

#include <memory>

namespace Quabb::Ad {

void AdServiceLogger::Register() {
    // The framework has one logger slot and this assignment fills it, so calling Register again
    // replaces the earlier logger instead of adding a second.
    Vexo::Ad::AdService::RewardedVideoLogger = std::make_shared<AdServiceLogger>();
}

void AdServiceLogger::OnAdStart(bool rewarded, const std::string& placement, const std::string& source) {
    EventQueue::NotifyOnAdStart(rewarded, placement, source);
}

void AdServiceLogger::OnAdSkipped(bool rewarded, const std::string& placement, const std::string& source) {
    EventQueue::NotifyOnAdSkip(rewarded, placement, source);
}

void AdServiceLogger::OnAdComplete(bool rewarded, const std::string& placement, const std::string& source) {
    EventQueue::NotifyOnAdComplete(rewarded, placement, source);
}

} // namespace Quabb::Ad
