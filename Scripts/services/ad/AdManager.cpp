/*
 * Forwards each advertising call to the framework's AdService and keeps no state of its own.
 */
#include "Scripts/services/ad/AdManager.h"

#include "ExternalShared/services/ad/AdService.h"

namespace Quabb::Ad {

using Vexo::Ad::AdService;

bool AdManager::IsRewardVideoReadyToShow(const std::string& placement) {
    return AdService::IsRewardVideoReadyToShow(placement);
}

void AdManager::ShowRewardedAds(const std::string& placementID, std::function<void(bool)> onFinish) {
    AdService::ShowRewardedAds(placementID, std::move(onFinish));
}

// The null callback turns into an empty function, so no result of the video comes back to the
// caller.
void AdManager::ShowRewardedAds() { AdService::ShowRewardedAds(PLACEMENT_BETWEEN_LEVEL, nullptr); }

bool AdManager::IsInterstitialReadyToShow() { return AdService::IsInterstitialReadyToShow(); }

void AdManager::ShowInterstitial() { AdService::ShowInterstitial(); }

} // namespace Quabb::Ad
