/*
 * Lets a developer try each advert adapter by hand and read the outcome in the log. The queries
 * combine the enable flag of the service instance with what the network reports. The Chartboost
 * and AdMob actions then call the proxies directly, while the Tarvo ones go through the service. A
 * rewarded show asks its query first, and its answer arrives later in the static success and
 * failure functions, which hold no state.
 */
#include "ExternalShared/services/ad/AdServiceLunarExtensions.h"

#if QUABB_DEBUG_TOOLS

#include "Engine/core/Log.h"
#include "ExternalShared/services/ad/AdMobProxy.h"
#include "ExternalShared/services/ad/AdMobService.h"
#include "ExternalShared/services/ad/ChartboostAdService.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "ExternalShared/services/ad/TarvoAdService.h"

#include <string>

namespace Vexo::Ad {

namespace {

std::string BoolText(bool value) { return value ? "True" : "False"; }

bool AdMobHasInterstitial() {
    return AdMobService::Instance.InterstitialsEnabled() && AdMobProxy::HasInterstitial();
}
// With the flag off the proxy is not asked at all. That matters because its query also requests
// caching when nothing is ready.
bool ChartboostHasInterstitial() {
    return ChartboostAdService::Instance.InterstitialsEnabled() && ChartboostProxy::HasInterstitial();
}
bool ChartboostHasVideo() {
    return ChartboostAdService::Instance.RewardedAdsEnabled() && ChartboostProxy::HasVideo();
}
bool TarvoHasVideo() {
    return TarvoAdService::Instance.RewardedAdsEnabled() && TarvoAdService::Instance.HasRewardedVideo("");
}

} // namespace

void AdMobAdServiceLunarExtension::HasInterstitial() {
    Engine::Log::Info("HasInterstitial: " + BoolText(AdMobHasInterstitial()));
}

// Unlike the rewarded shows, this asks neither the flag nor the cache first, so the log line
// records the request and not that an advert appeared.
void AdMobAdServiceLunarExtension::ShowInterstitial() {
    Engine::Log::Info("ShowInterstitial");
    AdMobProxy::ShowInterstitial();
}

void ChartboostAdServiceLunarExtension::HasInterstitial() {
    Engine::Log::Info("HasInterstitial: " + BoolText(ChartboostHasInterstitial()));
}

void ChartboostAdServiceLunarExtension::ShowInterstitial() {
    Engine::Log::Info("ShowInterstitial");
    ChartboostProxy::ShowInterstitial();
}

void ChartboostAdServiceLunarExtension::HasRewardedVideo() {
    Engine::Log::Info("HasRewardedVideo: " + BoolText(ChartboostHasVideo()));
}

// The query is made once and kept, so the logged answer and the decision to show cannot differ.
// When it is false neither callback runs. When it is true but another show is still pending, the
// proxy refuses and the failure line follows at once.
void ChartboostAdServiceLunarExtension::ShowRewardedVideo() {
    const bool can = ChartboostHasVideo();
    Engine::Log::Info("Can Show RewardedVideo: " + BoolText(can));
    if (can) ChartboostProxy::ShowVideo(&OnRewardedVideoSuccess, &OnRewardedVideoFailed);
}

void ChartboostAdServiceLunarExtension::OnRewardedVideoSuccess() {
    Engine::Log::Info("ChartboostAdService OnRewardedVideoSuccess");
}
void ChartboostAdServiceLunarExtension::OnRewardedVideoFailed() {
    Engine::Log::Info("ChartboostAdService OnRewardedVideoFailed");
}

void TarvoAdServiceLunarExtension::HasRewardedVideo() {
    Engine::Log::Info("HasRewardedVideo: " + BoolText(TarvoHasVideo()));
}

void TarvoAdServiceLunarExtension::ShowRewardedVideo() {
    const bool can = TarvoHasVideo();
    Engine::Log::Info("Can Show RewardedVideo: " + BoolText(can));
    // Static members convert to plain callbacks, so nothing has to outlive the show.
    if (can) TarvoAdService::Instance.ShowRewardedVideo(&OnRewardedVideoSuccess, &OnRewardedVideoFailed, "");
}

void TarvoAdServiceLunarExtension::OnRewardedVideoSuccess() {
    Engine::Log::Info("TarvoAdService OnRewardedVideoSuccess");
}
void TarvoAdServiceLunarExtension::OnRewardedVideoFailed() {
    Engine::Log::Info("TarvoAdService OnRewardedVideoFailed");
}

} // namespace Vexo::Ad

#endif
