#pragma once

#include "ExternalShared/services/social/SocialEntry.h"

#include <string_view>
#include <vector>

// The platforms' leaderboard ids: the settings asset "SocialSettingsAsset" of the resources,
// or an empty one when the resources have none. Nothing reads it in the game.
class SocialSettings {
public:
    static constexpr std::string_view TypeName = "SocialSettings";
    static constexpr std::string_view AssetName = "SocialSettingsAsset";
    // Where the editor keeps the asset.
    static constexpr std::string_view SocialSettingsPath = "Resources";
    static constexpr std::string_view SocialSettingsAssetExtension = ".asset";

    std::vector<SocialEntry> LeaderBoards;

    static SocialSettings& Instance();
};
