/*
 * Joins the name, flag and receiver parts of the bases into one adapter with a single shared
 * instance, leaving only the network calls to write.
 */
#pragma once

#include "ExternalShared/services/ad/AdServiceBases.h"

namespace Vexo::Ad {

// Interstitials and rewarded videos over ChartboostProxy (the placement is not used).
class ChartboostAdService : public NamedAdService<ChartboostAdService>,
                            public InterstitialAdServiceBase,
                            public RewardedAdServiceBase {
public:
    static constexpr const char* C_NAME = "Chartboost";
    static constexpr int C_ID = 1;
    static ChartboostAdService Instance;

    bool HasInterstitial() override;
    void ShowInterstitial() override;
    bool HasRewardedVideo(const std::string& placementID) override;
    using RewardedAdServiceBase::ShowRewardedVideo;
    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                           const std::string& placementID) override;
};

// Defined after the class because its type is incomplete inside it; inline gives all including
// files the same object.
inline ChartboostAdService ChartboostAdService::Instance;

} // namespace Vexo::Ad
