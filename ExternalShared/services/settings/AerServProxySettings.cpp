/*
 * Pairs each placement name with the code that the deployment settings hold for it, read afresh on
 * every call.
 */
#include "ExternalShared/services/settings/AerServProxySettings.h"

#include "Engine/platform/DeploymentSettings.h"

std::vector<AerServData> AerServProxySettings::Entries() {
    return {{"revive", Engine::DeploymentSettings::Get("aerServ.revive.plc")},
            {"betweenLevel", Engine::DeploymentSettings::Get("aerServ.betweenLevel.plc")}};
}
