#pragma once

#include <string>

namespace Vexo::Ad {

// The mobile-ads account identifiers are deployment values: the start-up fills them from the
// deployment's settings; the repository holds none.
struct AdMobProxySettings {
    std::string AndroidAppId;
    std::string iOSAppId;
    std::string AndroidInterstitialId;
    std::string iOSInterstitialId;
    bool Enabled = true;
    bool AllowedInEditor = false;

    static AdMobProxySettings& Current();
    static void ResetForTests();
};

struct ChartboostProxySettings {
    bool Enabled = true;
    bool AllowedInEditor = false;
};

} // namespace Vexo::Ad
