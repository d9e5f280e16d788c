/*
 * Checks which folders PathHelper derives from the engine's paths, which of them it creates, and
 * what it remembers. The fixture points the engine at a temporary folder before each test and
 * resets the paths afterwards. Documents is worked out and created anew on each access, whereas
 * the project folders are fixed at their first use.
 */
#include "ExternalShared/serialization/PathHelper.h"

#include "Engine/HostTestSupport.h"
#include "Engine/platform/Paths.h"
#include "FileHelperTestFolder.h"

#include <gtest/gtest.h>

using Vexo::Helpers::PathHelper;

namespace {

// The helper's folders are the game's, so each test's host finds them anew.
class PathHelperTest : public HostTests::HostTest {
protected:
    void SetUp() override {
        HostTests::HostTest::SetUp();
        Engine::Paths::SetPersistentDataPath(folder_ / "persistent");
        Engine::Paths::SetApplicationDataPath(folder_ / "project/Assets");
        Engine::Paths::SetStreamingAssetsPath(folder_ / "project/Assets/StreamingAssets");
    }
    // The test framework calls this before destroying the fixture, so folder_ still exists while
    // the host shuts down.
    void TearDown() override {
        HostTests::HostTest::TearDown();
        Engine::Paths::ResetForTests();
    }
    TestFolder folder_;
};

TEST_F(PathHelperTest, DocumentsIsCreatedOnEveryAccess) {
    EXPECT_FALSE(folder_.Has("persistent"));
    EXPECT_EQ(PathHelper::Documents(), folder_ / "persistent/Documents/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "persistent/Documents"));
    // Removing the tree between two calls shows that the second one creates the folder again
    // instead of relying on the first.
    std::filesystem::remove_all(folder_ / "persistent");
    EXPECT_EQ(PathHelper::Documents(), folder_ / "persistent/Documents/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "persistent/Documents"));
}

TEST_F(PathHelperTest, EngineFoldersPassThrough) {
    EXPECT_EQ(PathHelper::AssetFolder(), folder_ / "project/Assets");
    EXPECT_EQ(PathHelper::StreamingAssetsFolder(), folder_ / "project/Assets/StreamingAssets");
}

TEST_F(PathHelperTest, ProjectFoldersAreCachedAndTheLibraryFolderIsMadeOnce) {
    // The project folder is the parent of the assets path, with a trailing slash: project/Assets
    // gives project/. The library folders carry no such slash.
    EXPECT_EQ(PathHelper::ProjectDir(), folder_ / "project/");
    EXPECT_EQ(PathHelper::LibraryDir(), folder_ / "project/Library");
    EXPECT_EQ(PathHelper::LibraryVexoDir(), folder_ / "project/Library/Vexo");
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "project/Library/Vexo"));

    // Kept for the life of the process: a later change of the engine path is not seen, and the
    // folder is not made again.
    Engine::Paths::SetApplicationDataPath(folder_ / "elsewhere/Assets");
    // The calls above must come first: they fill the cached values whose survival is checked
    // below.
    std::filesystem::remove_all(folder_ / "project/Library");
    EXPECT_EQ(PathHelper::ProjectDir(), folder_ / "project/");
    EXPECT_EQ(PathHelper::LibraryVexoDir(), folder_ / "project/Library/Vexo");
    EXPECT_FALSE(folder_.Has("project/Library"));
}

} // namespace
