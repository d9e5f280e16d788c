#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/data/MapData.h"
#include "Scripts/platforms/PlatformTypes.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace Engine {
class SceneObject;
}

namespace Quabb {

class Platform;

// Finds story maps (a downloaded copy in the documents folder first, else the map built into
// the resources), builds a map's platforms in the scene and answers which kinds occur in a
// stretch of it. Main thread only.
class MapController {
public:
    // The platforms of the current map in running order; the caller clears it before a map.
    static BufferedList<Engine::Ref<Platform>>& PlatformList();
    static const std::shared_ptr<MapData>& CurrentMapData();

    // Map `mapIndex`: the downloaded file when it parses, passes the structure checks and
    // carries that id; otherwise (logged) the built-in map. None when neither gives a usable
    // map.
    static std::shared_ptr<MapData> GetMap(int mapIndex);
    // The map in `text` when it parses, passes the structure checks and carries
    // `expectedId`; otherwise none with the reason in `problem`.
    static std::shared_ptr<MapData> ParseMap(const std::string& text, int expectedId, std::string& problem);
    // The built-in map alone.
    static std::shared_ptr<MapData> GetBuiltInMap(int mapIndex);
    // Builds the map's platforms and appends them to PlatformList between the two map-load
    // events. None is an error: logged, nothing built, no event, false.
    static bool LoadMap(std::shared_ptr<MapData> mapToLoad);
    // The scene object of one map platform, placed and sized; none for an unknown id.
    static Engine::SceneObject* LoadMapObject(const MapObject& mapObject);
    // The map platform a scene object stands for (map authoring).
    static MapObject SaveMapObject(Engine::SceneObject& object);
    // The number of distinct maps in the stored manifest (of the built-in one while none is
    // stored).
    static int TotalMapCount();
    // The map ids of the stored manifest (of the built-in one while none is stored), at most
    // MapManifest::MaxMaps of them.
    static std::unordered_set<int> KnownMapIds();
    // The distinct kinds of platforms fromIndex .. fromIndex + amountToCheck - 1 (all from
    // fromIndex on when amountToCheck is negative), in order of first appearance.
    static void GetPossiblePlatformsTypes(int fromIndex, int amountToCheck,
                                          BufferedList<PlatformTypes>& buffer);
    // The same over `platforms`.
    static void GetPossiblePlatformsTypes(const BufferedList<Engine::Ref<Platform>>& platforms, int fromIndex,
                                          int amountToCheck, BufferedList<PlatformTypes>& buffer);

    static std::string GetMapPath(int index);
    static std::string DownloadedMapPath(int id);
};

} // namespace Quabb
