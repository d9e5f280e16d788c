#pragma once

#include "ExternalShared/services/ad/AdServiceInterfaces.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vexo::Ad {

// The framework's one door to the advertising networks. Each request goes to the networks in
// a fixed order: interstitials from the first of Chartboost and AdMob that has one, rewarded
// videos from the first of Chartboost and the engine's package. Main thread only.
class AdService {
public:
    static constexpr int BUTTON_START_ID = 10000;

    // Readiness answers false while it is clear; nothing in the game clears it.
    static bool Enabled;
    static std::shared_ptr<IRewardedVideoLogger> RewardedVideoLogger;

    // Built on first use, never rebuilt.
    static const std::vector<IAdService*>& AdServices();
    static const std::vector<IRewardedAdService*>& RewardedAdServices();
    static const std::vector<IInterstitialAdService*>& InterstitialAdServices();

    // Asks every interstitial network (no early stop: asking one may start a download).
    static bool IsInterstitialReadyToShow();
    // Shows the first ready one; nothing reports its close.
    static void ShowInterstitial();
    static bool IsRewardVideoReadyToShow(const std::string& placement);
    // `onFinish(true)` when the video was watched to the end; false at once when no network
    // has one. The logger hears a start, then exactly one of complete and skip, or only a skip
    // with the source "none".
    static void ShowRewardedAds(const std::string& placementID, std::function<void(bool)> onFinish);
};

} // namespace Vexo::Ad
