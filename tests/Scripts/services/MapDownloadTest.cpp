/*
 * Each row runs a whole login with the map download started from the cloud-initialized event, then
 * compares the callbacks, the files written and the stored manifest with the expected values. Two
 * helpers build what the service holds: a manifest of map versions, and map text stored under a
 * key made from the map id. The service values and the local manifest must be in place before the
 * login, because the download weighs one against the other. The version comparison is tested on
 * its own, without a login, and a last test ties the logging of downloaded values to the log
 * level.
 */
#include "LoginFixture.h"

#include "Engine/resources/Resources.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/MapManifest.h"

#include <filesystem>
#include <map>

using namespace LoginTests;
using Quabb::LoginFeatures;
using Quabb::MapManifest;
using Quabb::MapManifestInfo;

namespace {

// A built-in map's text carrying another id (a valid map for ids with no built-in one).
std::string MapText(int id, int from = 3) {
    const std::optional<std::string> text = Engine::Resources::LoadText(Quabb::MapController::GetMapPath(from));
    EXPECT_TRUE(text.has_value());
    // A failed expectation does not leave the function, so a missing resource falls back to an
    // empty object and the parse still gets valid JSON.
    std::optional<Engine::JsonValue> map = Engine::JsonValue::Parse(text.value_or("{}"));
    // The map's own id sits under "b". MapText(900) is therefore map 3 with 900 in that place,
    // while MapText(3) served under the key of map 4 gives the mismatch that one row needs.
    map->Set("b", id);
    return map->Dump();
}

// The key "a" is used at two levels: in the outer object it is the list, in an item it is the game
// version. The entry {"0.11", 1, 900} becomes an item with "a" as "0.11", "c" as 1 and "d" as 900.
std::string ManifestText(const std::vector<MapManifestInfo>& entries) {
    Engine::JsonValue list = Engine::JsonValue::MakeArray();
    for (const MapManifestInfo& entry : entries) {
        Engine::JsonValue item = Engine::JsonValue::MakeObject();
        item.Set("a", entry.GameVersion);
        item.Set("c", entry.MapVersion);
        item.Set("d", entry.MapID);
        list.Push(std::move(item));
    }
    Engine::JsonValue manifest = Engine::JsonValue::MakeObject();
    manifest.Set("a", std::move(list));
    return manifest.Dump();
}

struct DownloadRow {
    const char* name;
    std::vector<MapManifestInfo> local;
    std::optional<std::string> online; // the manifest's text; none: the service has none
    std::map<int, std::string> served; // map values on the service by key id
    // Zero and none differ: an unusable manifest still reports a count of 0, while a service
    // without a manifest never reports a count.
    std::optional<int> count;          // what the count callback got; none: not called
    // An id is listed once its download is tried, even if it then fails: with 900 failing and 901
    // arriving this holds both, but only 901 is written.
    std::vector<int> fetched;          // onMapDownload ids in order
    std::vector<int> written;          // files in the documents folder afterwards
    // An entry moves on only when its map was written. Map 4 is offered at version 2 but rejected,
    // so its stored version stays 1.
    std::vector<MapManifestInfo> after; // the stored manifest afterwards
    const char* logged = nullptr;       // an error or warning line that must occur
};

class MapDownloadTest : public LoginFixture {};

TEST_F(MapDownloadTest, TheDownloadFetchesWhatIsNewAndAlwaysFinishesOnce) {
    // Equal versions alone do not decide: map 900 at version 1 on both sides is still fetched
    // because no copy of it exists, whereas map 3 at version 1 on both sides is not.
    const std::vector<DownloadRow> rows = {
        {"no local entry", {}, ManifestText({{"0.11", 1, 900}}), {{900, MapText(900)}}, 1, {900}, {900},
         {{"0.11", 1, 900}}},
        {"a local entry whose map exists nowhere", {{"0.11", 1, 900}}, ManifestText({{"0.11", 1, 900}}),
         {{900, MapText(900)}}, 1, {900}, {900}, {{"0.11", 1, 900}}},
        {"a local entry of version 0.9 gets the newer map", {{"0.9", 1, 3}}, ManifestText({{"0.11", 2, 3}}),
         {{3, MapText(3)}}, 1, {3}, {3}, {{"0.11", 2, 3}}},
        {"a local entry made for a later version is left", {{"0.12", 1, 3}}, ManifestText({{"0.12", 2, 3}}),
         {{3, MapText(3)}}, 0, {}, {}, {{"0.12", 1, 3}}},
        {"equal versions fetch nothing", {{"0.11", 1, 3}}, ManifestText({{"0.11", 1, 3}}), {}, 0, {}, {},
         {{"0.11", 1, 3}}},
        {"a duplicate id is fetched once", {}, ManifestText({{"0.11", 1, 900}, {"0.11", 1, 900}}),
         {{900, MapText(900)}}, 1, {900}, {900}, {{"0.11", 1, 900}}},
        {"a manifest that is not an object keeps the local one", {{"0.11", 1, 3}}, std::string("[1, 2]"), {}, 0,
         {}, {}, {{"0.11", 1, 3}}, "Invalid online manifest!!!"},
        {"a manifest without a list keeps the local one", {{"0.11", 1, 3}}, std::string("{}"), {}, 0, {}, {},
         {{"0.11", 1, 3}}, "Invalid online manifest INFO!!!"},
        {"an unreadable manifest keeps the local one", {{"0.11", 1, 3}}, std::string("{\"a\": [tr"), {}, 0, {}, {},
         {{"0.11", 1, 3}}},
        {"a map id as text makes the manifest unusable", {{"0.11", 1, 3}},
         std::string("{\"a\": [{\"a\": \"0.11\", \"c\": 2, \"d\": \"3\"}]}"), {}, 0, {}, {}, {{"0.11", 1, 3}}},
        {"a map that carries another id is not written", {{"0.11", 1, 4}}, ManifestText({{"0.11", 2, 4}}),
         {{4, MapText(3)}}, 1, {4}, {}, {{"0.11", 1, 4}}, "map 4 is skipped"},
        {"a map that fails is skipped and the rest still come", {}, ManifestText({{"0.11", 1, 900}, {"0.11", 1, 901}}),
         {{901, MapText(901)}}, 2, {900, 901}, {901}, {{"0.11", 1, 901}}},
        {"no manifest on the service", {{"0.11", 1, 3}}, std::nullopt, {}, std::nullopt, {}, {}, {{"0.11", 1, 3}}},
    };
    for (const DownloadRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework has already set the fixture up once, so it is torn down first. The SetUp
        // of the last row is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        if (row.online) Service().SetGameValue("private", "MapManifest", Engine::JsonValue(*row.online));
        for (const auto& [id, text] : row.served)
            Service().SetGameValue("private", MapManifest::CreateKeyFromID(id), Engine::JsonValue(text));
        auto local = MapManifest::CreateNew();
        local->Info = row.local;
        StorageManager::Set<MapManifest>(local, true);

        // The handler below holds these three by reference, so they are declared before it and
        // live through all the stepping of this row.
        std::optional<int> count;
        std::vector<int> fetched;
        int finishes = 0;
        // The handler is added before RunLogin, since the event is raised during the login.
        Quabb::CloudFeatures::Event_CloudInitialized().Add([&](const Engine::Backend::Cloud&) {
            LoginFeatures::DownloadMaps([&](int id) { fetched.push_back(id); },
                                        [&] {
                                            ++finishes;
                                            Quabb::LogoWaitFlags::isWaitingForMapDownload = false;
                                        },
                                        [&](int n) { count = n; });
        });
        RunLogin();
        ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return finishes > 0; }));
        // The wait above stops at the first finish. These extra frames give a second one time to
        // arrive, without which the check for exactly one would prove little.
        for (int i = 0; i < 3; ++i)
            host->Step(0.05f);

        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(count, row.count);
        EXPECT_EQ(fetched, row.fetched);
        std::vector<int> written;
        // These are all the ids the rows use, in ascending order to match the expected lists. A
        // row with a new id needs it added here, or its file goes unnoticed.
        for (int id : {3, 4, 900, 901})
            if (std::filesystem::exists(Quabb::MapController::DownloadedMapPath(id))) written.push_back(id);
        EXPECT_EQ(written, row.written);
        for (int id : row.written)
            EXPECT_EQ(TestFiles::Read(Quabb::MapController::DownloadedMapPath(id)), row.served.at(id));
        const auto stored = StorageManager::Data<MapManifest>();
        // The loop below indexes both lists by position, so differing sizes must stop the test
        // here. The order of the entries is checked as well.
        ASSERT_EQ(stored->Info.size(), row.after.size());
        for (std::size_t i = 0; i < row.after.size(); ++i) {
            EXPECT_EQ(stored->Info[i].MapID, row.after[i].MapID);
            EXPECT_EQ(stored->Info[i].MapVersion, row.after[i].MapVersion);
            EXPECT_EQ(stored->Info[i].GameVersion, row.after[i].GameVersion);
        }
        if (row.logged) {
            EXPECT_TRUE(Engine::Log::Contains(row.logged)) << AllLines();
        }
        // The maps the game loads are the downloaded ones where they were written.
        for (int id : row.written)
            EXPECT_EQ(Quabb::MapController::GetMap(id)->MapID, id);
    }
}

TEST(MapVersionTest, DottedVersionsCompareAsNumbers) {
    struct Row {
        const char* left;
        const char* right;
        int order;
    };
    // Parts compare as numbers, so 11 beats 9 although "0.11" sorts before "0.9" as text. Missing
    // parts count as zero, making "1.0" equal to "1", and the suffix in "0.11-a" is ignored.
    for (const Row& row : {Row{"0.11", "0.9", 1}, Row{"0.9", "0.11", -1}, Row{"0.11", "0.11", 0},
                           Row{"0.11", "", 1}, Row{"", "", 0}, Row{"1.0", "1", 0}, Row{"0.11-a", "0.11", 0},
                           Row{"0.11", "0.11.1", -1}, Row{"2", "10", -1}}) {
        EXPECT_EQ(LoginFeatures::CompareVersions(row.left, row.right), row.order) << row.left << " vs " << row.right;
    }
}

} // namespace

namespace {

// Game-wide values are whole maps: they reach the log only at the verbose level.
TEST_F(MapDownloadTest, DownloadedValuesReachTheLogOnlyWhenVerbose) {
    // The verbose pass shows that the searched text really appears in the log; without it, finding
    // nothing at the warning level would prove nothing.
    for (const Quabb::LogLevel level : {Quabb::LogLevel::Verbose, Quabb::LogLevel::Warning}) {
        SCOPED_TRACE(static_cast<int>(level));
        TearDown();
        SetUp();
        Quabb::DebugLogs::logLevel = level;
        Service().SetGameValue("private", "MapManifest",
                               Engine::JsonValue(ManifestText({{"0.11", 1, 900}})));
        Service().SetGameValue("private", MapManifest::CreateKeyFromID(900), Engine::JsonValue(MapText(900)));
        int finishes = 0;
        Quabb::CloudFeatures::Event_CloudInitialized().Add([&](const Engine::Backend::Cloud&) {
            // One map is due for download here, so this run also needs the download to cope with
            // null map and count callbacks.
            LoginFeatures::DownloadMaps(nullptr, [&] { ++finishes; }, nullptr);
        });
        RunLogin();
        ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return finishes > 0; }));
        const bool logged = AllLines().find("Keys Values") != std::string::npos;
        EXPECT_EQ(logged, level == Quabb::LogLevel::Verbose) << AllLines();
    }
}

} // namespace
