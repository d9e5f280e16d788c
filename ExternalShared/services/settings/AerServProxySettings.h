#pragma once

#include "ExternalShared/services/settings/AerServData.h"

#include <vector>

// The video network's two placements; their codes are deployment values ("aerServ.revive.plc",
// "aerServ.betweenLevel.plc"). Nothing reads them at run time.
struct AerServProxySettings {
    static std::vector<AerServData> Entries();
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
