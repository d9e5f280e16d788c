#pragma once

#include "Engine/platform/DeploymentSettings.h"

#include <string>

// The offer network's application keys are secrets of the deployment ("supersonic.androidKey",
// "supersonic.iosKey"; empty when it gives none), never written down in code or logged.
struct SupersonicProxySettings {
    static std::string AndroidApplicationKey() { return Engine::DeploymentSettings::Get("supersonic.androidKey"); }
    static std::string iOSApplicationKey() { return Engine::DeploymentSettings::Get("supersonic.iosKey"); }
    static constexpr bool InitInterstitial = false;
    static constexpr bool InitOfferwall = false;
    static constexpr bool InitRewardedVideo = false;
    static constexpr bool AutoPrefetchInterstitial = false;
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
