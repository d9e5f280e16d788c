#pragma once

#include "Engine/platform/DeploymentSettings.h"

#include <string>

// The gifting network's key is a deployment secret ("giftGaming.apiKey"; empty when it gives
// none), never written down in code or logged.
struct GiftGamingProxySettings {
    static std::string ApiKey() { return Engine::DeploymentSettings::Get("giftGaming.apiKey"); }
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
