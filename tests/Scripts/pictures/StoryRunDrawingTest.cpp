// A story run drawn frame by frame, with the content bundle's pictures as the game draws them
// and with the plain blocks drawn without a bundle: after warm-up neither the game's step nor
// the drawing of the 1366 x 768 picture makes a heap allocation.

#include "Engine/render/Drawing.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/app/CameraController.h"
#include "Scripts/data/MapManifest.h"
#include "Engine/core/Random.h"
#include "support/CountingAllocator.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"

#include <filesystem>

namespace GameTests {
namespace {

using Quabb::PlayerController;

class StoryRunDrawingTest : public GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(StoryRunDrawingTest, ADrawnRunningFrameAllocatesNothing) {
    const bool bundlePictures = GetParam();
    // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
    const auto content =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets";
    Engine::Paths::SetStreamingAssetsPath((bundlePictures ? content : Folder() / "no content").string());
    ASSERT_EQ(Quabb::BundlePictures::Available(), bundlePictures);
    Quabb::RegisterScriptsTemplates();
    StorageManager::Set<Quabb::MapManifest>(
        std::make_shared<Quabb::MapManifest>(Quabb::DefaultMapManifest::Instance()->MapManifest()), false);
    constexpr float kStep = 1.0f / 64.0f;
    host->Step(kStep);
    Engine::Random::Seed(3);
    // Sounds are decoded once, on first use; a loaded game has them all.
    AudioManager::PreloadAllSFX();
    Quabb::AppController::CurrentLevel = 3;
    ASSERT_TRUE(Quabb::MapController::LoadMap(Quabb::MapController::GetMap(3)));
    PlayerController& player = *PlayerController::Instance();
    player.Init(nullptr);
    Quabb::CameraController::Instance()->Init(&player);
    player.SpawnPlayerAtStart();
    // The fall, the first jumps, form changes and landings on each of the map's kinds (the
    // first five platforms hold all three), each drawn once.
    for (int frame = 0; frame < 3000 && player.currentPlatformIndex() < 5; ++frame) {
        PressForNextPlatform(player);
        host->Step(kStep);
    }
    ASSERT_FALSE(player.isDead());

    Engine::Drawing& drawing = host->Draw();
    const std::size_t pixelsBefore = drawing.PixelsWritten();
    const int framesBefore = drawing.FramesDrawn();
    TestSupport::AllocationScope scope;
    for (int frame = 0; frame < 300 && !player.HasFinished(); ++frame) {
        PressForNextPlatform(player);
        host->Step(kStep);
    }
    const std::size_t allocations = scope.Count();
    const int frames = drawing.FramesDrawn() - framesBefore;
    EXPECT_FALSE(player.isDead());
    ASSERT_GT(frames, 100);
    // Every frame drew at least the whole screen (the sky behind the platforms).
    EXPECT_GE(drawing.PixelsWritten() - pixelsBefore,
              static_cast<std::size_t>(frames) * drawing.ScreenWidth() * drawing.ScreenHeight());
    EXPECT_EQ(allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(Pictures, StoryRunDrawingTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Bundle" : "PlainBlocks");
                         });

} // namespace
} // namespace GameTests
