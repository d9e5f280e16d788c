#pragma once

#include <functional>
#include <string>

namespace Quabb::Ad {

// The game's advertising door: it names the placements and forwards to the framework.
class AdManager {
public:
    static constexpr const char* PLACEMENT_REVIVE = "revive";
    static constexpr const char* PLACEMENT_HIGHLIGHT = "highlight";
    static constexpr const char* PLACEMENT_BETWEEN_LEVEL = "betweenLevel";

    static bool IsRewardVideoReadyToShow(const std::string& placement = {});
    static void ShowRewardedAds(const std::string& placementID, std::function<void(bool)> onFinish);
    // The between-level placement without a callback.
    static void ShowRewardedAds();
    static bool IsInterstitialReadyToShow();
    static void ShowInterstitial();
};

} // namespace Quabb::Ad
