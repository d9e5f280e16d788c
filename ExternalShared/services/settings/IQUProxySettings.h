#pragma once

#include "Engine/platform/DeploymentSettings.h"

#include <string>

// The analytics network's key and secret are deployment secrets ("iqu.apiKey", "iqu.apiSecret";
// empty when it gives none), never written down in code or logged.
struct IQUProxySettings {
    static std::string ApiKey() { return Engine::DeploymentSettings::Get("iqu.apiKey"); }
    static std::string ApiSecret() { return Engine::DeploymentSettings::Get("iqu.apiSecret"); }
    static constexpr bool Payable = false;
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
