#pragma once

// Story map 3 in a fresh host for the frame benchmarks, the character running it with the
// form-picking bot. Header-only, so the set-up's own test builds it as the benchmarks do.

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/Paths.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/CameraController.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/player/PlayerController.h"
#include "app/GameApp.h"
#include "support/RunBot.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Bench {

// Where the build puts the content bundle: beside the game, one folder above this program.
inline std::string BuiltContent() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets")
        .string();
}

// The game's type modules, each registered when it is missing. The registry is never reset
// here: benchmarks run in any order (interleaved too), and the types another benchmark
// registered once must stay resolvable.
inline void RegisterGameModules() {
    using Engine::Reflect::Registry;
    if (Registry::FindModule(Engine::Reflect::kEngineModuleName) == nullptr) Engine::Reflect::RegisterEngineModule();
    if (Registry::FindModule(Vexo::kFrameworkModuleName) == nullptr) Vexo::RegisterFrameworkModule();
    if (Registry::FindModule(Quabb::kScriptsModuleName) == nullptr) Quabb::RegisterScriptsModule();
}

// With the bundle at `content` the run draws the game's pictures as `quabb --map 3` does (sky,
// clouds, hills, platform pieces, forms); with a folder without it, the plain blocks a build
// without content falls back to. `warmFrames` run first, past the spawn fall.
struct StoryRun {
    StoryRun(const std::string& content, int warmFrames) : warmFrames_(warmFrames) {
        Engine::Log::SetStandardOutput(false);
        FrameworkStatics::ResetForTests();
        Engine::Paths::SetStreamingAssetsPath(content);
        RegisterGameModules();
        host = std::make_unique<Engine::Host>();
        Quabb::RegisterScriptsTemplates();
        StorageManager::Set<Quabb::MapManifest>(
            std::make_shared<Quabb::MapManifest>(Quabb::DefaultMapManifest::Instance()->MapManifest()), false);
        host->Step(Quabb::kFrameTime);
        AudioManager::PreloadAllSFX();
        Quabb::AppController::CurrentLevel = 3;
        loaded = Quabb::MapController::LoadMap(Quabb::MapController::GetMap(3));
        player = Quabb::PlayerController::Instance();
        player->Init(nullptr);
        Quabb::CameraController::Instance()->Init(player);
        picturesLoaded = Quabb::BundlePictures::Available();
        Restart();
    }
    ~StoryRun() {
        host.reset();
        FrameworkStatics::ResetForTests();
        Engine::Paths::ResetForTests();
    }
    StoryRun(const StoryRun&) = delete;
    StoryRun& operator=(const StoryRun&) = delete;

    void Restart() {
        player->SpawnPlayerAtStart();
        for (int frame = 0; frame < warmFrames_; ++frame)
            Frame();
    }
    void Frame() {
        GameTests::PressForNextPlatform(*player);
        host->Step(Quabb::kFrameTime);
    }

    std::unique_ptr<Engine::Host> host;
    Quabb::PlayerController* player = nullptr;
    bool loaded = false;
    bool picturesLoaded = false;

private:
    int warmFrames_;
};

} // namespace Bench
