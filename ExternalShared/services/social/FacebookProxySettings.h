#pragma once

#include "Engine/platform/DeploymentSettings.h"

#include <string>

// The social network is switched off. Its app token is a deployment secret
// ("facebook.appToken"; empty when the deployment gives none), never written in code or logged.
struct FacebookProxySettings {
    static constexpr bool InitAndLogin = false;
    static constexpr bool GetNameAfterLogin = false;
    static constexpr bool GetEmailAfterLogin = false;
    static constexpr bool GetFriendsAfterLogin = false;
    static std::string AppToken() { return Engine::DeploymentSettings::Get("facebook.appToken"); }
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
