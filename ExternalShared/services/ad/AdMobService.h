/*
 * Presents AdMob as an interstitial-only ad service through one shared instance.
 */
#pragma once

#include "ExternalShared/services/ad/AdServiceBases.h"

namespace Vexo::Ad {

// Interstitials only, over AdMobProxy.
class AdMobService : public NamedAdService<AdMobService>, public InterstitialAdServiceBase {
public:
    static constexpr const char* C_NAME = "AdMob";
    static constexpr int C_ID = 2;
    static AdMobService Instance;

    bool HasInterstitial() override;
    void ShowInterstitial() override;
};

// Defined after the class because the type is incomplete inside its own body; inline lets several
// source files include it.
inline AdMobService AdMobService::Instance;

} // namespace Vexo::Ad
