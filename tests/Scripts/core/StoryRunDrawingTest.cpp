// A story run drawn frame by frame: after warm-up neither the game's step nor the drawing of
// the 1366 x 768 picture makes a heap allocation.

#include "Engine/render/Drawing.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/core/AppController.h"
#include "Scripts/core/CameraController.h"
#include "Scripts/core/MapManifest.h"
#include "Engine/core/Random.h"
#include "support/CountingAllocator.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"

namespace GameTests {
namespace {

using Quabb::PlayerController;

class StoryRunDrawingTest : public GameFixture {};

TEST_F(StoryRunDrawingTest, ADrawnRunningFrameAllocatesNothing) {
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
    // The fall, the first jumps, form changes and landings, each drawn once.
    for (int frame = 0; frame < 2000 && player.currentPlatformIndex() < 3; ++frame) {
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

} // namespace
} // namespace GameTests
