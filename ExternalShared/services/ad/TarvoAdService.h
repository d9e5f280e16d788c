#pragma once

#include "ExternalShared/services/ad/AdServiceBases.h"

namespace Vexo::Ad {

// Rewarded videos of the engine's own advertising package, for the given placement or, when
// it is empty, for the package's default one.
class TarvoAdService : public NamedAdService<TarvoAdService>, public RewardedAdServiceBase {
public:
    static constexpr const char* C_NAME = "TarvoAds";
    static constexpr int C_ID = 0;
    static TarvoAdService Instance;

    bool HasRewardedVideo(const std::string& placementID) override;
    using RewardedAdServiceBase::ShowRewardedVideo;
    // Finished is a success; skipped and failed are failures.
    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                           const std::string& placementID) override;
};

inline TarvoAdService TarvoAdService::Instance;

} // namespace Vexo::Ad
