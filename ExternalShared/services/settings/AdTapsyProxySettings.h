#pragma once

#include "Engine/platform/DeploymentSettings.h"

#include <string>

// The interstitial network's app ids are deployment values ("adTapsy.androidAppId",
// "adTapsy.iosAppId"; empty when the deployment gives none). Nothing reads them at run time.
struct AdTapsyProxySettings {
    static std::string AndroidAppId() { return Engine::DeploymentSettings::Get("adTapsy.androidAppId"); }
    static std::string iOSAppId() { return Engine::DeploymentSettings::Get("adTapsy.iosAppId"); }
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
