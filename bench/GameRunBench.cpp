#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/Paths.h"
#include "Engine/render/Drawing.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/app/CameraController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/player/PlayerController.h"
#include "app/GameApp.h"
#include "support/CountingAllocator.h"
#include "support/RunBot.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Where the build puts the content bundle: beside the game, one folder above this program.
std::string BuiltContent() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets")
        .string();
}

// Story map 3 in a fresh host, the character running it with the form-picking bot. With the
// bundle it draws the game's pictures as `quabb --map 3` does (sky, clouds, hills, platform
// pieces, forms); without it, the plain blocks a build without content falls back to.
struct StoryRun {
    explicit StoryRun(bool bundlePictures) {
        Engine::Log::SetStandardOutput(false);
        FrameworkStatics::ResetForTests();
        Engine::Reflect::Registry::ResetForTests();
        Engine::Paths::ResetForTests();
        Engine::Paths::SetStreamingAssetsPath(bundlePictures ? BuiltContent() : BuiltContent() + "/none");
        Quabb::RegisterModules();
        host = std::make_unique<Engine::Host>();
        Quabb::RegisterScriptsTemplates();
        StorageManager::Set<Quabb::MapManifest>(
            std::make_shared<Quabb::MapManifest>(Quabb::DefaultMapManifest::Instance()->MapManifest()),
            false);
        host->Step(Quabb::kFrameTime);
        AudioManager::PreloadAllSFX();
        Quabb::AppController::CurrentLevel = 3;
        Quabb::MapController::LoadMap(Quabb::MapController::GetMap(3));
        player = Quabb::PlayerController::Instance();
        player->Init(nullptr);
        Quabb::CameraController::Instance()->Init(player);
        picturesLoaded = Quabb::BundlePictures::Available();
        Restart();
    }
    ~StoryRun() {
        host.reset();
        Quabb::MapController::ResetForTests();
        Quabb::EventQueue::ResetForTests();
        FrameworkStatics::ResetForTests();
        Engine::Paths::ResetForTests();
    }
    void Restart() {
        player->SpawnPlayerAtStart();
        // Past the spawn fall.
        for (int frame = 0; frame < 200; ++frame)
            Frame();
    }
    void Frame() {
        GameTests::PressForNextPlatform(*player);
        host->Step(Quabb::kFrameTime);
    }

    std::unique_ptr<Engine::Host> host;
    Quabb::PlayerController* player = nullptr;
    bool picturesLoaded = false;
};

// One frame of a story run: the character's step with its events, the camera and background,
// platform walks, sounds, the host's own frame work and the drawing of the 1366 x 768 picture.
void RunFrames(benchmark::State& state, bool bundlePictures) {
    StoryRun run(bundlePictures);
    if (run.picturesLoaded != bundlePictures) {
        state.SkipWithError(bundlePictures ? "the content bundle was not found beside the program"
                                           : "the plain run found the bundle's pictures");
        return;
    }
    std::size_t allocations = 0;
    std::size_t frames = 0;
    std::size_t pixels = 0;
    for (auto _ : state) {
        if (run.player->HasFinished() || run.player->isDead()) {
            state.PauseTiming();
            run.Restart();
            state.ResumeTiming();
        }
        const std::size_t pixelsBefore = run.host->Draw().PixelsWritten();
        TestSupport::AllocationScope scope;
        run.Frame();
        allocations += scope.Count();
        pixels += run.host->Draw().PixelsWritten() - pixelsBefore;
        ++frames;
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1));
    state.counters["pixels/frame"] =
        benchmark::Counter(static_cast<double>(pixels) / static_cast<double>(frames ? frames : 1));
}

// The game's own pictures, as a player sees them.
void BM_StoryRunFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_StoryRunFrame);

// The plain blocks drawn where no content bundle was built.
void BM_StoryRunFramePlainBlocks(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_StoryRunFramePlainBlocks);

} // namespace
