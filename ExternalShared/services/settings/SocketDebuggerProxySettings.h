#pragma once

#include "Engine/platform/DeploymentSettings.h"

#include <string>

// Where the remote debugging console listens: the host is a deployment value
// ("socketDebugger.ip", loopback when the deployment gives none).
struct SocketDebuggerProxySettings {
    static std::string IP() { return Engine::DeploymentSettings::Get("socketDebugger.ip", "127.0.0.1"); }
    static constexpr int Port = 1337;
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
