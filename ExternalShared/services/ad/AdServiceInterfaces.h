#pragma once

#include <functional>
#include <string>

namespace CallbackManagement {
class ICallbackReceiver;
}

namespace Vexo::Ad {

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual const std::string& Name() const = 0;
    virtual int ID() const = 0;
};

class IInterstitialAdService {
public:
    virtual ~IInterstitialAdService() = default;
    virtual bool InterstitialsEnabled() const = 0;
    virtual void SetInterstitialsEnabled(bool enabled) = 0;
    virtual bool HasInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
};

class IRewardedAdService {
public:
    virtual ~IRewardedAdService() = default;
    virtual bool RewardedAdsEnabled() const = 0;
    virtual void SetRewardedAdsEnabled(bool enabled) = 0;
    virtual bool HasRewardedVideo(const std::string& placementID) = 0;
    // Exactly one of the two is called, later or at once.
    virtual void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                                   const std::string& placementID) = 0;
    // The same, delivering a method id to the receiver's OnCallback with time 0; nothing
    // happens without a receiver, and a receiver that is gone by then hears nothing.
    virtual void ShowRewardedVideo(CallbackManagement::ICallbackReceiver* receiver, int onSuccess, int onFail,
                                   const std::string& placementID) = 0;
};

class IRewardedVideoLogger {
public:
    virtual ~IRewardedVideoLogger() = default;
    virtual void OnAdStart(bool rewarded, const std::string& placement, const std::string& source) = 0;
    virtual void OnAdSkipped(bool rewarded, const std::string& placement, const std::string& source) = 0;
    virtual void OnAdComplete(bool rewarded, const std::string& placement, const std::string& source) = 0;
};

} // namespace Vexo::Ad
