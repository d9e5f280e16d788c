#pragma once

#include "Engine/platform/DeploymentSettings.h"

#include <string>

// The data service's application id and key are deployment values ("parse.applicationId",
// "parse.dotNetKey"; empty when it gives none); the key is a secret and never logged.
struct ParseProxySettings {
    static std::string ApplicationID() { return Engine::DeploymentSettings::Get("parse.applicationId"); }
    static std::string DotNetKey() { return Engine::DeploymentSettings::Get("parse.dotNetKey"); }
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
