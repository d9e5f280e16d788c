#pragma once

#include "Scripts/data/ColorDatabase.h"
#include "Scripts/data/ImageContainer.h"
#include "Scripts/data/MapData.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/PlatformData.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's data content, made from the compact sources in Assets/Content: the collision
// matrix, the colour database, the built-in map manifest and the story maps. Every map made is checked with the
// game's map validator before anything is written.
namespace Quabb::Content {

// One line of the story-map source.
struct MapRecipe {
    int id = 0;
    int twoStars = 0;
    int threeStars = 0;
    // A fixed run of platform kinds between start and finish; empty when drawn.
    std::vector<PlatformTypes> sequence;
    int platforms = 0;
    std::vector<PlatformTypes> kinds;
};

std::optional<PlatformTypes> KindNamed(std::string_view name);
std::optional<PlayerForms> FormNamed(std::string_view name);

// "Kind: Form, Form" lines; '#' starts a comment. None on any problem (each one listed).
std::shared_ptr<PlatformData> ParseCollisionMatrix(std::string_view text, std::vector<std::string>& problems);
// "map ..." lines, ids 0, 1, 2, ... in order.
std::vector<MapRecipe> ParseStoryMaps(std::string_view text, std::vector<std::string>& problems);

// The map of `plan`, one of `mapCount` maps: the same every time for the same plan.
MapData GenerateMap(const MapRecipe& plan, int mapCount);
MapManifest BuildManifest(const std::vector<MapRecipe>& plans);

// The image container: the forms' pictures and the two stars of the content bundle, by the
// GUIDs the bundle builder gives their paths.
std::shared_ptr<ImageContainer> BuildImageContainer();
// The colour database from its source (ColorDatabase.txt); none on any problem (each listed).
std::shared_ptr<ColorDatabase> ParseColorDatabase(std::string_view text, std::vector<std::string>& problems);

// Registers the engine's, the framework's and the game's types unless the game's already are.
void RegisterTypes();

// Reads <assets>/Content, checks everything and writes Generated/PlatformData_bs.bytes,
// Generated/ImageContainer_bs.bytes, Generated/DefaultMapManifest_bs.txt and Maps/MapData_<id>.txt under `outRoot`. Problems are
// printed to standard error; the exit code is 0 only when there were none.
int Generate(const std::string& assets, const std::string& outRoot);

// Checks map files (engine JSON) against the play rules for a game of `mapCount` maps with
// the matrix of <assets>/Content; problems are printed, the exit code is 0 only when none.
int CheckMapFiles(const std::string& assets, const std::vector<std::string>& files, int mapCount);

} // namespace Quabb::Content
