// Finding, checking and building story maps: the downloaded copy against the built-in one, the
// fall-back from a copy that cannot be used, unknown maps, and the kinds of a stretch.

#include "support/GameFixture.h"

#include "Engine/json/EngineJson.h"
#include "Engine/objects/Transform.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/MapValidator.h"
#include "Scripts/pictures/TerrainTemplates.h"
#include "Scripts/platforms/Platform.h"

#include <tuple>

namespace GameTests {

namespace {

using Quabb::MapController;
using Quabb::MapData;
using Quabb::MapObject;
using Quabb::PlatformTypes;
using Quabb::TerrainTemplates;

// A structurally sound map: start, the given kinds, finish; one phase.
MapData MapOf(int id, std::vector<PlatformTypes> kinds) {
    // Each platform has size 2 and begins 8 units after the one before, so x is 0, 8, 16 and so on
    // in the order of the add calls. Two extra platforms, start and finish, always surround the
    // given kinds; tests that count platforms rely on this.
    MapData map;
    map.MapID = id;
    float x = 0.0f;
    auto add = [&](std::uint8_t templateId) {
        MapObject object;
        object.ID = templateId;
        object.Size = 2;
        object.Position = Engine::Vector2(x, 0.5f);
        x += 8.0f;
        map.Objects.push_back(object);
    };
    add(TerrainTemplates::StartID);
    for (PlatformTypes kind : kinds)
        add(TerrainTemplates::IdOf(kind));
    add(TerrainTemplates::FinishID);
    // A phase is given by the index of its last platform, so the single phase ends at the finish:
    // three platforms give {2}.
    map.Phases = {static_cast<int>(map.Objects.size()) - 1};
    map.Start2Score = 50;
    map.Start3Score = 80;
    return map;
}

class MapControllerTest : public GameFixture {
protected:
    // The listener joins after the base set-up, so that it is registered with the game that the
    // test then uses.
    void SetUp() override {
        GameFixture::SetUp();
        Quabb::EventQueue::OnMapLoadProgressListeners().Add(&progress);
    }
    // Puts the map where the controller looks for shipped maps, under the path made from its own
    // id.
    static void BuiltIn(const MapData& map) {
        Engine::Resources::AddTextForTests(MapController::GetMapPath(map.MapID),
                                           Engine::EngineJson::ToJson(map));
    }
    // Takes raw text rather than a map, so that damaged files can be written. The id is separate
    // from the text, which lets a file carry another map's id.
    static void Downloaded(int id, const std::string& text) {
        WriteFile(MapController::DownloadedMapPath(id), text);
    }
    // Map 3 downloaded as `text` gives the built-in map of three platforms, with a warning.
    static void ExpectTheBuiltInMapFor(const std::string& text) {
        // Cleared before each case, so that a warning from an earlier case cannot satisfy this
        // one. The log is left filled afterwards, and the caller can look for the exact reason in
        // it.
        Engine::Log::ClearCaptured();
        Downloaded(3, text);
        const std::shared_ptr<MapData> map = MapController::GetMap(3);
        ASSERT_NE(map, nullptr);
        // The count tells the built-in map from downloads of another size; the warning below
        // covers those that also have three platforms.
        EXPECT_EQ(map->Objects.size(), 3u) << "the built-in map";
        EXPECT_TRUE(Engine::Log::Contains("downloaded map 3 is not usable", Engine::LogLevel::Warning));
    }

    // Joins both events into one string, which shows their order as well as their number.
    struct Progress : Quabb::IOnMapLoadProgressListener {
        std::string seen;
        void OnMapLoadStarted() override { seen += "started "; }
        void OnMapLoadFinished() override { seen += "finished"; }
    } progress;
};

// The built-in map has three platforms and the download five, so the count shows which one was
// used. A version of -4 would lose any comparison of versions.
TEST_F(MapControllerTest, DownloadedCopyWinsOverTheBuiltInMap) {
    BuiltIn(MapOf(3, {PlatformTypes::Standard}));
    MapData download = MapOf(3, {PlatformTypes::Water, PlatformTypes::Ice, PlatformTypes::Web});
    download.MapVersion = -4; // versions do not matter
    Downloaded(3, Engine::EngineJson::ToJson(download));
    const std::shared_ptr<MapData> map = MapController::GetMap(3);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Objects.size(), 5u);
    EXPECT_EQ(map->MapVersion, -4);
}

// Each download breaks one of the steps before a map may be used: reading the JSON, fitting values
// into their fields, or checking the result. None of them may reach the caller as an error, since
// a usable built-in map exists.
TEST_F(MapControllerTest, UnusableDownloadFallsBackToTheBuiltInMapWithALogLine) {
    // A sound map, but it is stored under id 3 while it says 8.
    MapData wrongId = MapOf(8, {PlatformTypes::Water});
    MapData badTerrain = MapOf(3, {PlatformTypes::Water});
    // Object 1 is the Water platform between start and finish, so both ends of the map stay
    // correct.
    badTerrain.Objects[1].ID = 200;
    MapData noFinish = MapOf(3, {PlatformTypes::Water});
    noFinish.Objects.pop_back();
    // In map JSON, a holds the platforms, b the map id and g the phases. Within a platform, a is
    // the position and b the terrain id, which is a single byte and so cannot hold 300.
    const std::vector<std::pair<const char*, std::string>> downloads = {
        {"not JSON", "{\"a\": [ {\"b\": "},
        {"a byte field out of range",
         "{\"a\":[{\"a\":{\"x\":0,\"y\":0},\"b\":300,\"c\":1}],\"b\":3,\"g\":[0]}"},
        {"another map's id", Engine::EngineJson::ToJson(wrongId)},
        {"a terrain id beyond the table", Engine::EngineJson::ToJson(badTerrain)},
        {"no finish platform", Engine::EngineJson::ToJson(noFinish)},
        {"empty file", ""},
        {"the id as text", "{\"a\":[{\"a\":{\"x\":0,\"y\":0},\"b\":0,\"c\":1},{\"a\":{\"x\":9,\"y\":0},\"b\":"
                           "1,\"c\":1}],\"b\":\"3\",\"g\":[1]}"},
    };
    // Must be in place before the loop, because every case expects to fall back to it.
    BuiltIn(MapOf(3, {PlatformTypes::Standard}));
    for (const auto& [name, text] : downloads) {
        SCOPED_TRACE(name);
        ExpectTheBuiltInMapFor(text);
    }
}

// A download that the reader would take wrongly (a null coordinate as 0) or that no one could
// play (more platforms than a map may have) falls back like any bad download, with its reason.
TEST_F(MapControllerTest, DownloadsWithNullCoordinatesOrTooManyPlatformsFallBackWithTheirReason) {
    const std::string start = std::to_string(TerrainTemplates::StartID);
    const std::string finish = std::to_string(TerrainTemplates::FinishID);
    // Builds the smallest playable map, start and finish with a phase ending at index 1. Only the
    // two position texts vary, so a failure can come from nothing else.
    auto twoPlatforms = [&](const std::string& firstPosition, const std::string& secondPosition) {
        return "{\"a\":[{\"a\":" + firstPosition + ",\"b\":" + start + ",\"c\":1},{\"a\":" + secondPosition +
               ",\"b\":" + finish + ",\"c\":1}],\"b\":3,\"g\":[1]}";
    };
    // MapOf adds start and finish, so MaxPlatforms - 1 kinds make MaxPlatforms + 1 platforms: 9999
    // + 2 = 10001, one over the limit.
    const std::string many = Engine::EngineJson::ToJson(
        MapOf(3, std::vector<PlatformTypes>(Quabb::MapValidator::MaxPlatforms - 1, PlatformTypes::Standard)));
    // The third value is the complete message. Platforms are numbered from 0 in it, so a null in
    // the second position is reported for platform 1.
    const std::vector<std::tuple<const char*, std::string, const char*>> downloads = {
        {"x null", twoPlatforms("{\"x\":0,\"y\":0}", "{\"x\":null,\"y\":0}"),
         "platform 1: coordinate x is null"},
        {"y null", twoPlatforms("{\"x\":0,\"y\":null}", "{\"x\":9,\"y\":0}"),
         "platform 0: coordinate y is null"},
        {"position null", twoPlatforms("{\"x\":0,\"y\":0}", "null"), "platform 1: position is null"},
        {"one platform past the limit", many, "the map has more than 10000 platforms"},
    };
    BuiltIn(MapOf(3, {PlatformTypes::Standard}));
    for (const auto& [name, text, reason] : downloads) {
        SCOPED_TRACE(name);
        ExpectTheBuiltInMapFor(text);
        EXPECT_TRUE(Engine::Log::Contains(reason, Engine::LogLevel::Warning));
        std::string problem;
        // Parsing directly gives no map and the bare reason, compared in full here, whereas the
        // log check above only looks for it within a longer line.
        EXPECT_EQ(MapController::ParseMap(text, 3, problem), nullptr);
        EXPECT_EQ(problem, reason);
    }
    // Up to the limit, and with a null anywhere else, a map still reads.
    std::string problem;
    // Two fewer kinds than the limit, plus start and finish, gives exactly 10000 platforms, which
    // is still accepted.
    const std::string atLimit = Engine::EngineJson::ToJson(
        MapOf(3, std::vector<PlatformTypes>(Quabb::MapValidator::MaxPlatforms - 2, PlatformTypes::Standard)));
    const std::shared_ptr<MapData> full = MapController::ParseMap(atLimit, 3, problem);
    ASSERT_NE(full, nullptr) << problem;
    EXPECT_EQ(full->Objects.size(), static_cast<std::size_t>(Quabb::MapValidator::MaxPlatforms));
    // Cutting off the opening brace lets a new first member be put in front of the text. The nulls
    // in d and z are harmless, since only x, y and the position itself are checked for null.
    const std::string nullElsewhere =
        "{\"d\":null," + twoPlatforms("{\"x\":0,\"y\":0,\"z\":null}", "{\"x\":9,\"y\":0}").substr(1);
    EXPECT_NE(MapController::ParseMap(nullElsewhere, 3, problem), nullptr) << problem;
}

// GetMap answers null for an unknown id, and LoadMap takes that null without building anything. It
// returns false before the first event, so listeners that wait for a finish are not left with a
// start alone.
TEST_F(MapControllerTest, UnknownMapIsAnErrorTheCallerCanHandle) {
    EXPECT_EQ(MapController::GetMap(4242), nullptr);
    EXPECT_FALSE(MapController::LoadMap(nullptr));
    EXPECT_TRUE(Engine::Log::Contains("no map to load", Engine::LogLevel::Error));
    EXPECT_EQ(progress.seen, "") << "nothing is built, no event";
    EXPECT_EQ(MapController::PlatformList().Length, 0);
}

TEST_F(MapControllerTest, LoadingBuildsPlacedAndSizedPlatformsBetweenTheTwoEvents) {
    const MapData source = MapOf(1, {PlatformTypes::Water, PlatformTypes::Ice});
    // The controller gets its own copy, so source stays available for comparison and for the
    // second load.
    ASSERT_TRUE(MapController::LoadMap(std::make_shared<MapData>(source)));
    EXPECT_EQ(progress.seen, "started finished");
    // A reference to the live list, so the later check sees what the second load added.
    const auto& list = MapController::PlatformList();
    ASSERT_EQ(list.Length, 4);
    const Quabb::Platform* water = list.Buffer[1].Get();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->PlatformType, PlatformTypes::Water);
    EXPECT_EQ(water->Size(), 2);
    // Water is the second platform and starts at x = 8. Its size of 2 covers 4 units, which puts
    // its end at 12 and leaves a gap of 4 before the next start at 16.
    EXPECT_EQ(water->StartOfPlatform.x, 8.0f);
    EXPECT_EQ(water->EndOfPlatform.x, 12.0f);
    EXPECT_EQ(water->StartOfPlatform.y, 0.5f);
    EXPECT_EQ(MapController::CurrentMapData()->MapID, 1);

    // Authoring goes the other way.
    const MapObject saved =
        MapController::SaveMapObject(const_cast<Quabb::Platform*>(water)->cachedGameObject());
    EXPECT_EQ(saved.ID, source.Objects[1].ID);
    EXPECT_EQ(saved.Size, 2);
    EXPECT_EQ(saved.Position.x, 8.0f);

    // The caller clears the list; a second load appends.
    ASSERT_TRUE(MapController::LoadMap(std::make_shared<MapData>(source)));
    // Two loads of four platforms each; LoadMap never empties the list itself.
    EXPECT_EQ(list.Length, 8);
}

// A map without platforms is not the same as no map: the load succeeds and both events come, so
// whoever waits for the finish can go on.
TEST_F(MapControllerTest, EmptyMapLoadsNothingAndStillRaisesBothEvents) {
    ASSERT_TRUE(MapController::LoadMap(MapData::CreateNew()));
    EXPECT_EQ(progress.seen, "started finished");
    EXPECT_EQ(MapController::PlatformList().Length, 0);
    EXPECT_EQ(MapData::CreateNew()->GameVersion, "0.11");
}

// Kinds are listed once each, in order of first appearance. The indices are 0 Standard, 1 Water, 2
// Ice, 3 Water, 4 Web, 5 and 6 Standard.
TEST_F(MapControllerTest, KindsOfAStretchTable) {
    // Start (Standard), Water, Ice, Water, Web, Standard, finish (Standard): seven platforms.
    ASSERT_TRUE(MapController::LoadMap(
        std::make_shared<MapData>(MapOf(2, {PlatformTypes::Water, PlatformTypes::Ice, PlatformTypes::Water,
                                            PlatformTypes::Web, PlatformTypes::Standard}))));
    ASSERT_EQ(MapController::PlatformList().Length, 7);
    struct Case {
        int from, amount;
        std::vector<PlatformTypes> kinds;
    };
    // From 5 with 4, the end of 9 is cut to 7 and only Standard remains. An amount of -1 runs to
    // the end of the map. From -1 with 3, the end is 2, so only indices 0 and 1 count. From -3
    // with 2, the end is -1 and nothing is left. A start past the end or an amount of 0 also gives
    // nothing.
    const std::vector<Case> cases = {
        {5, 4, {PlatformTypes::Standard}},
        {0, -1, {PlatformTypes::Standard, PlatformTypes::Water, PlatformTypes::Ice, PlatformTypes::Web}},
        {1, 3, {PlatformTypes::Water, PlatformTypes::Ice}},
        {-1, 3, {PlatformTypes::Standard, PlatformTypes::Water}}, // the end counts from the given start
        {-3, 2, {}},
        {4, 1, {PlatformTypes::Web}},
        {9, 3, {}},
        {2, 0, {}},
    };
    BufferedList<PlatformTypes> buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " +" + std::to_string(c.amount));
        // GasField is not on the map, so it would show up in the result if the call added to old
        // content.
        buffer.Add(PlatformTypes::GasField); // cleared first
        MapController::GetPossiblePlatformsTypes(c.from, c.amount, buffer);
        // The array may be longer than the list, so the copy stops at Length and not at the
        // array's end.
        std::vector<PlatformTypes> kinds(buffer.Buffer.begin(), buffer.Buffer.begin() + buffer.Length);
        EXPECT_EQ(kinds, c.kinds);
    }
}

// Keys absent from an entry take default values. The ids 4, 5 and 4 make two distinct maps, and
// the count is capped at MaxMaps, so 5000 different ids do not give 5000.
TEST_F(MapControllerTest, ManifestEntriesAndCounts) {
    const auto manifest = Engine::EngineJson::FromJson<Quabb::MapManifest>(
        R"({"a":[{"a":"0.11","d":4},{"a":"0.11","c":2,"d":5},{"d":4}]})");
    ASSERT_EQ(manifest.Info.size(), 3u);
    EXPECT_EQ(manifest.Info[0].MapVersion, 0) << "no key c is version 0";
    EXPECT_EQ(manifest.Info[1].MapVersion, 2);
    EXPECT_EQ(manifest.DistinctMapCount(), 2) << "a repeated id counts once";

    Quabb::MapManifest huge;
    for (int id = 0; id < 5000; ++id)
        huge.Info.push_back({"0.11", 1, id});
    EXPECT_EQ(huge.DistinctMapCount(), Quabb::MapManifest::MaxMaps);
    EXPECT_EQ(Quabb::MapManifest::CreateKeyFromID(12), "MapData_12");
}

// Before any manifest is stored the counts come from the built-in one, and asking makes no
// empty manifest that would keep the built-in one from being stored at start-up.
TEST_F(MapControllerTest, CountsWithoutAStoredManifestComeFromTheBuiltInOne) {
    const Engine::Reflect::TypeInfo& type = Engine::Reflect::TypeOf<Quabb::MapManifest>();
    // The starting condition of the test: a manifest held in memory or stored on disk would be
    // counted in place of the built-in one.
    ASSERT_FALSE(StorageManager::IsHeld(type) || StorageManager::HasLocalSave(type));
    const Quabb::MapManifest& builtIn = Quabb::DefaultMapManifest::Instance()->MapManifest();
    EXPECT_EQ(MapController::TotalMapCount(), builtIn.DistinctMapCount());
    EXPECT_EQ(MapController::KnownMapIds(), builtIn.DistinctIds());
    // Checked after the counts were asked for, because a lookup that created an entry on demand
    // would show up here.
    EXPECT_FALSE(StorageManager::IsHeld(type));
    EXPECT_FALSE(StorageManager::HasLocalSave(type));
}

TEST_F(MapControllerTest, ShippedMapsAreFoundThroughTheirResources) {
    const std::shared_ptr<Quabb::DefaultMapManifest> builtIn = Quabb::DefaultMapManifest::Instance();
    const int count = builtIn->MapManifest().DistinctMapCount();
    EXPECT_GE(count, 32);
    // The count is used as an id range, so the shipped maps must be numbered from 0 without gaps:
    // 32 maps need the ids 0 to 31.
    for (int id = 0; id < count; ++id)
        EXPECT_NE(MapController::GetBuiltInMap(id), nullptr) << id;
}

} // namespace

} // namespace GameTests
