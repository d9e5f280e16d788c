/*
 * Turns map text into platforms in the scene and answers questions about the known maps.
 * Downloaded and built-in text go through the same Parse, so both meet the same checks before a
 * map is handed out. LoadMap makes such a map current, resets the scoring, creates the platforms
 * one by one and passes the filled list to the scoring. The list and the current map sit in one
 * shared state. LoadMap appends to that list without clearing it, so the caller empties
 * PlatformList first.
 */
#include "Scripts/app/MapController.h"

#include "Engine/core/Log.h"
#include "Engine/json/EngineJson.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/collections/text/IntExtension.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/MapValidator.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/pictures/TerrainTemplates.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/scoring/PhaseController.h"

#include <filesystem>
#include <optional>

namespace Quabb {

namespace {

struct MapState {
    // A Ref can come back empty once its platform is gone, so readers test Get() for null, as
    // GetPossiblePlatformsTypes does.
    BufferedList<Engine::Ref<Platform>> platforms;
    std::shared_ptr<MapData> current;
};

MapState& State() { return FrameworkStatics::StateOf<MapController, MapState>(); }

// The map in `text`, or none with the reason in `problem`.
std::shared_ptr<MapData> Parse(const std::string& text, int expectedId, std::string& problem) {
    // Both checks must add at least one entry when they fail, because front() on an empty vector
    // is undefined.
    std::vector<std::string> problems;
    if (!MapValidator::CheckText(text, problems)) {
        problem = problems.front();
        return nullptr;
    }
    auto map = std::make_shared<MapData>();
    try {
        // A parse failure is turned into a reason here, so callers handle a null map and need no
        // exception handling of their own.
        Engine::EngineJson::FromJsonInto(text, *map);
    } catch (const std::exception& error) {
        problem = std::string("it does not parse: ") + error.what();
        return nullptr;
    }
    if (!MapValidator::CheckStructure(*map, problems)) {
        problem = problems.front();
        return nullptr;
    }
    // The id inside the text has to match the one asked for: a file named for map 7 that carries
    // id 8 is refused, so progress on one map is not played on another.
    if (map->MapID != expectedId) {
        problem = "it carries map id " + std::to_string(map->MapID);
        return nullptr;
    }
    return map;
}

// No value means there is no regular file, which GetMap passes over silently. A file that exists
// but cannot be read gives an empty text instead, which still goes to Parse.
std::optional<std::string> ReadDownloaded(const std::string& path) {
    // With an error code the file query does not throw; a failed query counts as no file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    try {
        return Vexo::Helpers::FileHelper::ReadAllText(path);
    } catch (const std::exception& error) {
        Engine::Log::Warning("The downloaded map " + path + " cannot be read: " + error.what());
        return std::string();
    }
}

} // namespace

BufferedList<Engine::Ref<Platform>>& MapController::PlatformList() { return State().platforms; }
const std::shared_ptr<MapData>& MapController::CurrentMapData() { return State().current; }

// Index 3 gives "Maps/MapData_3", a resource name without extension, while DownloadedMapPath gives
// a file name ending in "MapData_3.json".
std::string MapController::GetMapPath(int index) { return "Maps/MapData_" + std::to_string(index); }

std::string MapController::DownloadedMapPath(int id) {
    return Vexo::Helpers::PathHelper::Documents() + "MapData_" + std::to_string(id) + ".json";
}

std::shared_ptr<MapData> MapController::ParseMap(const std::string& text, int expectedId, std::string& problem) {
    return Parse(text, expectedId, problem);
}

std::shared_ptr<MapData> MapController::GetMap(int mapIndex) {
    const std::string path = DownloadedMapPath(mapIndex);
    if (const std::optional<std::string> text = ReadDownloaded(path)) {
        std::string problem;
        if (std::shared_ptr<MapData> map = Parse(*text, mapIndex, problem)) return map;
        Engine::Log::Warning("MapController: downloaded map " + std::to_string(mapIndex) +
                             " is not usable (" + problem + "); using the built-in map");
    }
    return GetBuiltInMap(mapIndex);
}

std::shared_ptr<MapData> MapController::GetBuiltInMap(int mapIndex) {
    const std::optional<std::string> text = Engine::Resources::LoadText(GetMapPath(mapIndex));
    // A missing resource returns null without a log line here, unlike one that is present but
    // refused. LoadMap logs the null if it is passed on.
    if (!text) return nullptr;
    std::string problem;
    std::shared_ptr<MapData> map = Parse(*text, mapIndex, problem);
    if (!map)
        Engine::Log::Error("MapController: built-in map " + std::to_string(mapIndex) + " is not usable (" +
                           problem + ")");
    return map;
}

bool MapController::LoadMap(std::shared_ptr<MapData> mapToLoad) {
    if (!mapToLoad) {
        Engine::Log::Error("MapController: no map to load");
        return false;
    }
    MapState& state = State();
    // The parameter is empty after the move, so the rest of the method works through
    // state.current.
    state.current = std::move(mapToLoad);
    PhaseController::Reset(state.current);
    EventQueue::NotifyOnMapLoadStarted();
    // The loop walks the current map's own list, so a listener or a created object must not load
    // another map meanwhile: replacing state.current could free the list.
    for (const MapObject& object : state.current->Objects) {
        Engine::SceneObject* created = LoadMapObject(object);
        // An unknown id skips that one platform and the rest are still built. PlatformList can
        // then be shorter than Objects, so an index into one need not fit the other.
        if (created == nullptr) continue;
        if (Platform* platform = created->GetComponent<Platform>())
            state.platforms.Add(Engine::Ref<Platform>(platform));
    }
    // Construct needs the whole list, so it follows the loop. It comes before the finished event
    // so that listeners find the scoring already constructed.
    PhaseController::Construct(state.platforms);
    EventQueue::NotifyOnMapLoadFinished();
    return true;
}

Engine::SceneObject* MapController::LoadMapObject(const MapObject& mapObject) {
    if (!TerrainTemplates::IsValid(mapObject.ID)) {
        Engine::Log::Error("MapController: unknown platform id " + std::to_string(mapObject.ID));
        return nullptr;
    }
    Engine::SceneObject* object = TerrainTemplates::Create(mapObject.ID);
    Engine::Transform& transform = object->GetTransform();
    transform.SetPosition(Engine::Vector3(mapObject.Position.x, mapObject.Position.y, 0.0f));
    transform.SetRotation(Engine::Quaternion::Identity());
    transform.SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    // An object without a Platform is still placed and returned, but LoadMap leaves it out of the
    // list.
    if (Platform* platform = object->GetComponent<Platform>()) platform->Size(mapObject.Size);
    return object;
}

MapObject MapController::SaveMapObject(Engine::SceneObject& object) {
    MapObject saved;
    const Engine::Vector3 position = object.GetTransform().Position();
    // The z value is dropped, and rotation and scale are not saved: LoadMapObject sets them to
    // zero, identity and one.
    saved.Position = Engine::Vector2(position.x, position.y);
    if (const Platform* platform = object.GetComponent<Platform>()) {
        // Both values are narrowed to a byte, so they survive saving and loading within 0 to 255.
        saved.ID = static_cast<std::uint8_t>(platform->ID);
        saved.Size = static_cast<std::uint8_t>(platform->Size());
    }
    return saved;
}

namespace {

// The stored manifest, or the built-in one while none is stored: asking the storage for a
// manifest it does not have would make an empty one, and keep the built-in manifest from being
// stored at start-up.
const MapManifest& CurrentManifest() {
    const Engine::Reflect::TypeInfo& type = Engine::Reflect::TypeOf<MapManifest>();
    if (StorageManager::IsHeld(type) || StorageManager::HasLocalSave(type)) return *StorageManager::Data<MapManifest>();
    return DefaultMapManifest::Instance()->MapManifest();
}

} // namespace

int MapController::TotalMapCount() { return CurrentManifest().DistinctMapCount(); }

std::unordered_set<int> MapController::KnownMapIds() { return CurrentManifest().DistinctIds(); }

void MapController::GetPossiblePlatformsTypes(int fromIndex, int amountToCheck,
                                              BufferedList<PlatformTypes>& buffer) {
    GetPossiblePlatformsTypes(State().platforms, fromIndex, amountToCheck, buffer);
}

void MapController::GetPossiblePlatformsTypes(const BufferedList<Engine::Ref<Platform>>& platforms,
                                              int fromIndex, int amountToCheck,
                                              BufferedList<PlatformTypes>& buffer) {
    buffer.Clear();
    // From index 2 an amount of 3 gives end 5, which covers platforms 2, 3 and 4. A negative start
    // still counts in this sum: -2 with amount 5 gives end 3, so platforms 0 to 2 are looked at.
    int end = amountToCheck < 0 ? platforms.Length : fromIndex + amountToCheck;
    if (end > platforms.Length) end = platforms.Length;
    // One int remembers the kinds already added, so Ice, Ice, Water yields Ice, Water without a
    // second list.
    int seen = 0;
    for (int i = fromIndex < 0 ? 0 : fromIndex; i < end; ++i) {
        const Platform* platform = platforms.Buffer[i].Get();
        if (platform == nullptr) continue;
        const int kind = static_cast<int>(platform->PlatformType);
        if (Vexo::Extensions::IntExtension::HasBit(seen, kind)) continue;
        seen = Vexo::Extensions::IntExtension::AddBit(seen, kind);
        buffer.Add(platform->PlatformType);
    }
}

} // namespace Quabb
