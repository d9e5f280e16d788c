/*
 * Checks how assets are looked up by path, decoded as text, overridden in memory and kept as
 * settings objects. Resources and Paths are used through static calls, so their state outlives a
 * single test; the fixture resets both before and after each one and points the root at a scratch
 * folder. The tests write files below that root, or beside it to probe for escapes, and then load
 * them by relative path. A test that resets Resources midway has to set the root again or rely on
 * the default one.
 */
#include "Engine/resources/Resources.h"
#include "Engine/platform/Paths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using Engine::Resources;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // The resets run first so that entries, settings, counts and paths from an earlier test can't
    // leak in.
    void SetUp() override {
        Resources::ResetForTests();
        Engine::Paths::ResetForTests();
        folder = scratch.emplace("quabb-resources").Path();
        root = folder / "Resources";
        fs::create_directories(root);
        // The root is given with a trailing slash here and without one in a later test; lookups
        // must work with both.
        Resources::SetRoot(root.string() + "/");
    }
    // Static state is reset before the scratch folder object goes, so Resources no longer refers
    // to that folder.
    void TearDown() override {
        Resources::ResetForTests();
        Engine::Paths::ResetForTests();
        scratch.reset();
    }

    // Creates the parent folders first because ofstream doesn't. Binary mode keeps bytes such as
    // newlines and byte order marks untouched, and the temporary stream closes at the end of its
    // statement, so the file is complete before a test loads it.
    void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Optional so that the folder's lifetime follows SetUp and TearDown rather than the fixture's
    // constructor.
    std::optional<TestSupport::TempFolder> scratch;
    fs::path folder;
    fs::path root;
};

// The order is .bytes, .txt, .json, then the bare name. Each pair of files pins one step of it:
// Both has .bytes and .txt and gives "bytes", while JsonAndBare gives "json". Folders never count
// as a match, so FolderAndJson falls to its .json file.
TEST_F(ResourcesTest, FindsFilesWithoutTheirExtensionInAFixedOrder) {
    Write(root / "Generated/Both.bytes", "bytes");
    Write(root / "Generated/Both.txt", "txt");
    Write(root / "TextAndJson.txt", "txt");
    Write(root / "TextAndJson.json", "json");
    Write(root / "JsonAndBare.json", "json");
    Write(root / "JsonAndBare", "bare");
    Write(root / "Bare", "bare");
    fs::create_directories(root / "Folder");
    fs::create_directories(root / "FolderAndJson");
    Write(root / "FolderAndJson.json", "json");

    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"Generated/Both", "bytes"},  {"TextAndJson", "txt"},       {"JsonAndBare", "json"},
        {"Bare", "bare"},             {"Folder", std::nullopt},     {"FolderAndJson", "json"},
        {"Missing", std::nullopt},    {"Generated", std::nullopt},  {"Generated/Both.txt", "txt"}, // the bare name comes last
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
        // Both loaders must agree on whether the asset exists.
        EXPECT_EQ(Resources::LoadBytes(c.path).has_value(), c.text.has_value()) << c.path;
    }
    // "Generated/Both.txt" was served by the bare name above. Now .json can be appended to it, and
    // that step comes earlier, so the new file wins.
    Write(root / "Generated/Both.txt.json", "exact");
    EXPECT_EQ(Resources::LoadText("Generated/Both.txt"), "exact") << "an extension in the path is part of the name";
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
    // Sits just above the root, where "../Secret" would find it if the path were followed.
    Write(folder / "Secret.txt", "secret");
    Write(root / "Inside/Ok.txt", "ok");
    for (const char* path : {"", "../Secret", "Inside/../../Secret", "..", "/etc/hostname", "\\Secret"}) {
        EXPECT_FALSE(Resources::LoadBytes(path).has_value()) << path;
    }
    // Shows that Inside/Ok itself loads, so the refusals around it come from the form of the path.
    EXPECT_EQ(Resources::LoadText("Inside/Ok"), "ok");
    // Simplified, this path would name Inside/Ok, which exists, yet it must not load.
    EXPECT_EQ(Resources::LoadText("Inside/..Ok/../Ok"), std::nullopt) << "'..' as a whole segment only";
    // The file system would stop at the NUL and serve "Inside/Ok".
    EXPECT_EQ(Resources::LoadText(std::string_view("Inside/Ok\0.secret", 16)), std::nullopt);
    // Length 10 is the nine visible characters plus the NUL, so a NUL at the very end is refused
    // as well.
    EXPECT_EQ(Resources::LoadText(std::string_view("Inside/Ok\0", 10)), std::nullopt);
}

TEST_F(ResourcesTest, TextIsDecodedByItsByteOrderMark) {
    Write(root / "Utf8Bom.txt", "\xEF\xBB\xBFhi");
    // FF FE marks little-endian UTF-16, followed by two bytes per letter. The length 6 is needed
    // because the text contains zero bytes.
    Write(root / "Utf16.txt", std::string("\xFF\xFEh\0i\0", 6));
    Write(root / "Plain.txt", "caf\xC3\xA9");
    EXPECT_EQ(Resources::LoadText("Utf8Bom"), "hi");
    EXPECT_EQ(Resources::LoadText("Utf16"), "hi");
    EXPECT_EQ(Resources::LoadText("Plain"), "caf\xC3\xA9");
    // Three mark bytes plus "hi" make 5; only LoadText strips the mark.
    EXPECT_EQ(Resources::LoadBytes("Utf8Bom")->size(), 5u) << "bytes come as they are";
}

TEST_F(ResourcesTest, EntriesAddedForTestsComeBeforeFiles) {
    Write(root / "Generated/ColorDatabase_bs.bytes", "file");
    Resources::AddForTests("Generated/ColorDatabase_bs", {1, 2, 3});
    Resources::AddTextForTests("Only/InMemory", "memory");
    EXPECT_EQ(Resources::LoadBytes("Generated/ColorDatabase_bs"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Resources::LoadText("Only/InMemory"), "memory");
    // Unload doesn't remove an entry added for tests; it takes ResetForTests to do that.
    Resources::Unload("Only/InMemory");
    EXPECT_EQ(Resources::LoadText("Only/InMemory"), "memory");

    Resources::ResetForTests();
    Resources::SetRoot(root.string());
    EXPECT_EQ(Resources::LoadText("Generated/ColorDatabase_bs"), "file");
    EXPECT_FALSE(Resources::LoadText("Only/InMemory").has_value());
}

TEST_F(ResourcesTest, DefaultRootIsUnderTheApplicationDataFolder) {
    // Drops the root chosen in SetUp, so the default derived from the application data path
    // applies.
    Resources::ResetForTests();
    Engine::Paths::SetApplicationDataPath(folder.string());
    EXPECT_EQ(Resources::Root(), root.string());
    Write(root / "FromDefault.txt", "found");
    EXPECT_EQ(Resources::LoadText("FromDefault"), "found");
    EXPECT_EQ(Resources::StreamingAssetsPath(), folder.string() + "/StreamingAssets");
}

struct GameSettings {
    int volume = 0;
    std::string name;
};

// Its default of 5 differs from both 0 and 7, so a mix-up with GameSettings under the same name
// would show.
struct OtherSettings {
    int volume = 5;
};

TEST_F(ResourcesTest, SettingsAreCreatedEmptyWhenMissingAndThenKept) {
    EXPECT_FALSE(Resources::HasSettings<GameSettings>("GameSettings"));
    GameSettings& created = Resources::LoadSettings<GameSettings>("GameSettings");
    EXPECT_EQ(created.volume, 0);
    EXPECT_TRUE(created.name.empty());
    created.volume = 7;
    // Compares addresses: later loads must return the same object, not an equal copy.
    EXPECT_EQ(&Resources::LoadSettings<GameSettings>("GameSettings"), &created);
    EXPECT_EQ(Resources::LoadSettings<GameSettings>("GameSettings").volume, 7);

    // The same name with another type is another asset.
    EXPECT_EQ(Resources::LoadSettings<OtherSettings>("GameSettings").volume, 5);
    EXPECT_EQ(created.volume, 7);
}

// Registering over settings already loaded assigns into the existing object, so references held
// elsewhere stay valid and see the new values.
TEST_F(ResourcesTest, RegisteringSettingsKeepsReferencesAlreadyHandedOut) {
    GameSettings& before = Resources::LoadSettings<GameSettings>("Registered");
    GameSettings& registered = Resources::RegisterSettings("Registered", GameSettings{3, "tuned"});
    EXPECT_EQ(&registered, &before);
    EXPECT_EQ(before.name, "tuned");

    Resources::RegisterSettings("Fresh", GameSettings{4, "new"});
    EXPECT_EQ(Resources::LoadSettings<GameSettings>("Fresh").volume, 4);
}

TEST_F(ResourcesTest, ReleaseUnusedCountsCallsAndIsDoneAtOnce) {
    EXPECT_EQ(Resources::ReleaseUnusedCount(), 0);
    Engine::PendingOperation first = Resources::ReleaseUnused();
    // The discarded result still counts as a call.
    Resources::ReleaseUnused();
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(first.Progress(), 1.0f);
    EXPECT_EQ(Resources::ReleaseUnusedCount(), 2);
    Resources::ResetForTests();
    EXPECT_EQ(Resources::ReleaseUnusedCount(), 0);
}

} // namespace
