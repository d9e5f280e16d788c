#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/core/AppController.h"
#include "Scripts/core/CameraController.h"
#include "Scripts/core/EventQueue.h"
#include "Scripts/core/MapController.h"
#include "Scripts/core/MapManifest.h"
#include "Scripts/core/PlayerController.h"
#include "app/GameApp.h"
#include "support/CountingAllocator.h"
#include "support/RunBot.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Story map 3 in a fresh host, the character running it with the form-picking bot.
struct StoryRun {
    StoryRun() {
        Engine::Log::SetStandardOutput(false);
        FrameworkStatics::ResetForTests();
        Engine::Reflect::Registry::ResetForTests();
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
        Restart();
    }
    ~StoryRun() {
        host.reset();
        Quabb::MapController::ResetForTests();
        Quabb::EventQueue::ResetForTests();
        FrameworkStatics::ResetForTests();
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
};

// One frame of a story run: the character's step with its events, the camera and background,
// platform walks, sounds, the host's own frame work and the drawing of the 1366 x 768 picture.
void BM_StoryRunFrame(benchmark::State& state) {
    StoryRun run;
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
BENCHMARK(BM_StoryRunFrame);

} // namespace
