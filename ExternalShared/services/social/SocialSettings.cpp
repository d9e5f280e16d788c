/*
 * Gives access to the leaderboard settings, loaded by their asset name.
 */
#include "ExternalShared/services/social/SocialSettings.h"

#include "Engine/resources/Resources.h"

SocialSettings& SocialSettings::Instance() { return Engine::Resources::LoadSettings<SocialSettings>(AssetName); }
