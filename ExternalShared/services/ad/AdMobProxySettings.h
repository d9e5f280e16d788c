#pragma once

#include <string>

namespace Vexo::Ad {

// The mobile-ads account identifiers are deployment values, read from the deployment's settings
// ("ads.appId", "ads.interstitialUnitId" and their "ads.ios..." twins) on first use.
struct AdMobProxySettings {
    std::string AndroidAppId;
    std::string iOSAppId;
    std::string AndroidInterstitialId;
    std::string iOSInterstitialId;
    bool Enabled = true;
    bool AllowedInEditor = false;

    // Read once per game.
    static AdMobProxySettings& Current();
};

struct ChartboostProxySettings {
    bool Enabled = true;
    bool AllowedInEditor = false;
};

} // namespace Vexo::Ad
