// The launcher finds the content the build put beside the program.

#include "Engine/platform/Paths.h"
#include "app/GameApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ContentFolderTest, StreamingAssetsBesideTheProgramAreUsedWhenPresent) {
    // The paths are shared by the whole process, so they are reset here and again at the end to
    // keep other tests unaffected.
    Engine::Paths::ResetForTests();
    TestSupport::TempFolder folder("quabb-program");
    const std::string defaultPath = Engine::Paths::StreamingAssetsPath();

    Quabb::UseContentBesideProgram(folder / "quabb");
    EXPECT_EQ(Engine::Paths::StreamingAssetsPath(), defaultPath) << "no folder beside it: the default stays";

    std::filesystem::create_directories(folder / "StreamingAssets");
    Quabb::UseContentBesideProgram(folder / "quabb");
    // Compared in canonical form, because a temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(Engine::Paths::StreamingAssetsPath(),
              std::filesystem::weakly_canonical(folder / "StreamingAssets").string());

    // An empty program path changes nothing: the folder chosen by the call before stays in use.
    Quabb::UseContentBesideProgram("");
    EXPECT_EQ(Engine::Paths::StreamingAssetsPath(),
              std::filesystem::weakly_canonical(folder / "StreamingAssets").string());
    Engine::Paths::ResetForTests();
}
