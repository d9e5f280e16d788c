#pragma once

#include "ExternalShared/services/ad/RewardedAdServiceBase.h"

namespace Vexo::Ad {

// Interstitials and rewarded videos over ChartboostProxy (the placement is not used).
class ChartboostAdService : public IAdService, public IInterstitialAdService, public RewardedAdServiceBase {
public:
    static constexpr const char* C_NAME = "Chartboost";
    static constexpr int C_ID = 1;
    static ChartboostAdService Instance;

    const std::string& Name() const override { return name_; }
    int ID() const override { return C_ID; }

    bool InterstitialsEnabled() const override { return interstitialsEnabled_; }
    void SetInterstitialsEnabled(bool enabled) override { interstitialsEnabled_ = enabled; }
    bool HasInterstitial() override;
    void ShowInterstitial() override;

    bool RewardedAdsEnabled() const override { return rewardedEnabled_; }
    void SetRewardedAdsEnabled(bool enabled) override { rewardedEnabled_ = enabled; }
    bool HasRewardedVideo(const std::string& placementID) override;
    using RewardedAdServiceBase::ShowRewardedVideo;
    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                           const std::string& placementID) override;

private:
    std::string name_ = C_NAME;
    bool interstitialsEnabled_ = true;
    bool rewardedEnabled_ = true;
};

inline ChartboostAdService ChartboostAdService::Instance;

} // namespace Vexo::Ad
