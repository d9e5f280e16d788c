#pragma once

#include "ExternalShared/services/ad/RewardedAdServiceBase.h"

namespace Vexo::Ad {

// Rewarded videos of the engine's own advertising package, for the given placement or, when
// it is empty, for the package's default one.
class TarvoAdService : public IAdService, public RewardedAdServiceBase {
public:
    static constexpr const char* C_NAME = "TarvoAds";
    static constexpr int C_ID = 0;
    static TarvoAdService Instance;

    const std::string& Name() const override { return name_; }
    int ID() const override { return C_ID; }

    bool RewardedAdsEnabled() const override { return rewardedEnabled_; }
    void SetRewardedAdsEnabled(bool enabled) override { rewardedEnabled_ = enabled; }
    bool HasRewardedVideo(const std::string& placementID) override;
    using RewardedAdServiceBase::ShowRewardedVideo;
    // Finished is a success; skipped and failed are failures.
    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                           const std::string& placementID) override;

private:
    std::string name_ = C_NAME;
    bool rewardedEnabled_ = true;
};

inline TarvoAdService TarvoAdService::Instance;

} // namespace Vexo::Ad
