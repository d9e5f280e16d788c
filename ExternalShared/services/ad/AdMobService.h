#pragma once

#include "ExternalShared/services/ad/AdServiceInterfaces.h"

namespace Vexo::Ad {

// Interstitials only, over AdMobProxy.
class AdMobService : public IAdService, public IInterstitialAdService {
public:
    static constexpr const char* C_NAME = "AdMob";
    static constexpr int C_ID = 2;
    static AdMobService Instance;

    const std::string& Name() const override { return name_; }
    int ID() const override { return C_ID; }

    bool InterstitialsEnabled() const override { return interstitialsEnabled_; }
    void SetInterstitialsEnabled(bool enabled) override { interstitialsEnabled_ = enabled; }
    bool HasInterstitial() override;
    void ShowInterstitial() override;

private:
    std::string name_ = C_NAME;
    bool interstitialsEnabled_ = true;
};

inline AdMobService AdMobService::Instance;

} // namespace Vexo::Ad
