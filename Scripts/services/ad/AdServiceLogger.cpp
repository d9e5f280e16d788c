#include "Scripts/services/ad/AdServiceLogger.h"

#include "ExternalShared/services/ad/AdService.h"

#include <memory>

namespace Quabb::Ad {

AdServiceLogger::Targets& AdServiceLogger::HubTargets() {
    static Targets targets;
    return targets;
}

void AdServiceLogger::Register() {
    Vexo::Ad::AdService::RewardedVideoLogger = std::make_shared<AdServiceLogger>(HubTargets());
}

void AdServiceLogger::OnAdStart(bool rewarded, const std::string& placement, const std::string& source) {
    if (targets_.start) targets_.start(rewarded, placement, source);
}

void AdServiceLogger::OnAdSkipped(bool rewarded, const std::string& placement, const std::string& source) {
    if (targets_.skip) targets_.skip(rewarded, placement, source);
}

void AdServiceLogger::OnAdComplete(bool rewarded, const std::string& placement, const std::string& source) {
    if (targets_.complete) targets_.complete(rewarded, placement, source);
}

} // namespace Quabb::Ad
