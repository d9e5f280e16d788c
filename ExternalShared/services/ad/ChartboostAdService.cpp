/*
 * Forwards to the default location of ChartboostProxy. The enable flags are read by the two Has
 * queries only; the show methods hand over directly.
 */
#include "ExternalShared/services/ad/ChartboostAdService.h"

#include "ExternalShared/services/ad/ChartboostProxy.h"

namespace Vexo::Ad {

bool ChartboostAdService::HasInterstitial() {
    return interstitialsEnabled_ && ChartboostProxy::HasInterstitial();
}

void ChartboostAdService::ShowInterstitial() { ChartboostProxy::ShowInterstitial(); }

bool ChartboostAdService::HasRewardedVideo(const std::string& placementID) {
    (void)placementID;
    return rewardedEnabled_ && ChartboostProxy::HasVideo();
}

void ChartboostAdService::ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                                            const std::string& placementID) {
    (void)placementID;
    // The proxy takes over both callbacks, and it also answers when it cannot show.
    ChartboostProxy::ShowVideo(std::move(onSuccess), std::move(onFail));
}

} // namespace Vexo::Ad
