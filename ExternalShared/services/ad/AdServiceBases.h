#pragma once

#include "ExternalShared/services/ad/AdServiceInterfaces.h"

#include <string>

namespace Vexo::Ad {

// The parts every network adapter shares: its name and id from its C_NAME and C_ID, the enable
// flags (on at the start), and the receiver form of a rewarded show over the callback form.
template <class Self> class NamedAdService : public IAdService {
public:
    const std::string& Name() const override {
        static const std::string name = Self::C_NAME;
        return name;
    }
    int ID() const override { return Self::C_ID; }
};

class InterstitialAdServiceBase : public IInterstitialAdService {
public:
    bool InterstitialsEnabled() const override { return interstitialsEnabled_; }
    void SetInterstitialsEnabled(bool enabled) override { interstitialsEnabled_ = enabled; }

protected:
    bool interstitialsEnabled_ = true;
};

class RewardedAdServiceBase : public IRewardedAdService {
public:
    bool RewardedAdsEnabled() const override { return rewardedEnabled_; }
    void SetRewardedAdsEnabled(bool enabled) override { rewardedEnabled_ = enabled; }

    using IRewardedAdService::ShowRewardedVideo;
    void ShowRewardedVideo(CallbackManagement::ICallbackReceiver* receiver, int onSuccess, int onFail,
                           const std::string& placementID) override;

protected:
    bool rewardedEnabled_ = true;
};

} // namespace Vexo::Ad
