/*
 * Checks how game-wide values are seeded from a folder of map files and a manifest, against a real
 * back-end service on a database in a temporary folder. The seeding tests write their input with
 * Put, run SeedGameValues, and read the stored texts back through the service's own call, so both
 * what is stored and what is left out are seen from a reader's side. A last test looks at the
 * database file itself.
 */
#include "Engine/services/backend/BackendSeed.h"
#include "Engine/core/Log.h"
#include "Engine/services/backend/BackendService.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using Engine::JsonValue;
using Engine::Backend::BackendService;
using Engine::Backend::SeedGameValues;

namespace {

class BackendSeedTest : public ::testing::Test {
protected:
    TestSupport::CapturedLog log;
    void SetUp() override {
        settings.databasePath = folder / "db/backend.sqlite";
        service = std::make_unique<BackendService>(settings);
        ASSERT_TRUE(service->Open());
        // Opening a file for writing makes no folders, so without this each Put would fail
        // silently.
        std::filesystem::create_directories(folder / "maps");
    }

    void Put(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the seeding reads it.
        std::ofstream(folder / ("maps/" + name)) << text;
    }
    // A game-wide value's text, or "missing".
    std::string Stored(const std::string& key) {
        JsonValue args = JsonValue::MakeObject();
        args.Set("domain", "private");
        args.Set("key", key);
        const auto reply = service->Handle("game.value.get", args, "", "");
        return reply.Ok() ? reply.body.Find("value")->AsString() : "missing";
    }

    // Declared before the service and so destroyed after it.
    TestSupport::TempFolder folder{"quabb-seed"};
    Engine::Backend::ServiceSettings settings;
    std::unique_ptr<BackendService> service;
};

TEST_F(BackendSeedTest, StoresListedMapsAndAManifestOfOnlyThoseThatArePresent) {
    Put("MapData_1.json", R"({"b":1,"c":3})");
    Put("MapData_2.json", R"({"b":2})");
    Put("MapData_4.json", R"({"b":7})"); // names another map inside
    Put("MapData_5.json", R"({"b":5,)"); // cut short
    // Map 2 is listed twice: the repeat is dropped without an error and appears once in the stored
    // manifest.
    Put("manifest.json",
        R"({"a":[{"a":"0.11","c":3,"d":1},{"d":2},{"d":2},{"d":3},{"d":4},{"d":5},{"d":"6"}]})");
    const auto result = SeedGameValues(*service, folder / "maps", folder / "maps/manifest.json");

    EXPECT_TRUE(result.manifestStored);
    EXPECT_EQ(result.maps, (std::vector<int>{1, 2}));
    EXPECT_EQ(result.errors.size(), 4u); // 3 has no file, 4 names 7, 5 is cut short, "6" is no id
    EXPECT_EQ(Stored("MapData_1"), R"({"b":1,"c":3})");
    EXPECT_EQ(Stored("MapData_4"), "missing");
    EXPECT_EQ(Stored("MapData_7"), "missing");
    // Kept entries hold on to their other fields, here "a" and "c" of map 1.
    EXPECT_EQ(Stored("MapManifest"), R"({"a":[{"a":"0.11","c":3,"d":1},{"d":2}]})");
}

TEST_F(BackendSeedTest, TheDefaultManifestAssetFormIsAcceptedAndABadManifestStoresNothing) {
    Put("MapData_1.json", R"({"b":1})");
    Put("wrapped.json", R"({"a":{"a":[{"d":1}]}})");
    Put("bad.json", R"({"a":12})");
    // The failing manifests go first, while no earlier success could have stored a manifest.
    EXPECT_FALSE(SeedGameValues(*service, folder / "maps", folder / "maps/bad.json").manifestStored);
    EXPECT_FALSE(SeedGameValues(*service, folder / "maps", folder / "maps/none.json").manifestStored);
    EXPECT_EQ(Stored("MapManifest"), "missing");
    const auto result = SeedGameValues(*service, folder / "maps", folder / "maps/wrapped.json");
    EXPECT_TRUE(result.manifestStored);
    EXPECT_EQ(Stored("MapManifest"), R"({"a":[{"d":1}]})");
}

TEST_F(BackendSeedTest, TheDatabaseIsOwnerOnly) {
    struct stat info {};
    // A failed stat would leave the zeroed mode, which passes the next check, so the test must
    // stop here.
    ASSERT_EQ(::stat(settings.databasePath.c_str(), &info), 0);
    // 0077 picks the group and other bits: 0600 leaves 0, while 0644 would leave 044.
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

} // namespace
