#include "app/GameApp.h"

#include "app/KeyboardForms.h"

#include "Engine/loop/Host.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/core/AppController.h"
#include "Scripts/core/LoadingHandlerGenerated.h"
#include "Scripts/core/MapController.h"
#include "Scripts/core/SceneStandIns.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Quabb {

namespace {
volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

void RegisterModules() {
    Engine::Reflect::RegisterEngineModule();
    Vexo::RegisterFrameworkModule();
    RegisterScriptsModule();
}

void BuildLogoScene() { Engine::SceneObject::Create("Logo")->AddComponent<PlainLogo>(); }
void BuildLoadingScene() { Engine::SceneObject::Create("LoadingGUI")->AddComponent<PlainLoadingPanel>(); }

void RegisterScenes() {
    Engine::Scenes::SetBuildTable({"Startup", "Logo", "Loading", "Intro", "MainMenu", "GameScene"});
    Engine::Scenes::Register("Startup", [] { Managers::ApplicationStateManager::BuildStartupScene(); });
    Engine::Scenes::Register("Logo", BuildLogoScene);
    Engine::Scenes::Register("Loading", BuildLoadingScene);
    for (const char* name : {"Intro", "MainMenu"})
        Engine::Scenes::Register(name, [] {});
    Engine::Scenes::Register("GameScene",
                             [] { Engine::SceneObject::Create("Keyboard")->AddComponent<KeyboardForms>(); });
}

void AddGameStartupMethods(Engine::Host& host) {
    host.AddStartup(Engine::StartupWave::BeforeFirstScene, &AppController::Initialize);
    host.AddStartup(Engine::StartupWave::BeforeFirstScene, &LoadingHandlerGenerated::Initialize);
    Managers::ApplicationStateManager::AddStartupMethods(host);
}

void SetUpGame(Engine::Host& host) {
    RegisterScenes();
    RegisterScriptsTemplates();
    AddGameStartupMethods(host);
}

namespace {

// Runs until the game scene holds the map's platforms; false when it never does.
bool RunToMap(Engine::Host& host, int mapId) {
    for (int frame = 0; frame < 600 && !host.QuitRequested(); ++frame) {
        if (Engine::Scenes::Active().Name() == "MainMenu" && !LoadingHandler::IsLoading()) {
            AppController::LoadMap(mapId);
        }
        host.Step(kFrameTime);
        if (Engine::Scenes::Active().Name() == "GameScene" && !LoadingHandler::IsLoading()) {
            const int platforms = MapController::PlatformList().Length;
            std::printf("quabb: map %d loaded with %d platforms.\n", mapId, platforms);
            return platforms > 0;
        }
    }
    return false;
}

} // namespace

int RunGame(const CommandLine& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const bool headless = options.headless || !DisplayAvailable();
    if (!headless) {
        std::puts("quabb: no window front end yet, running headless.");
    }
    RegisterModules();
    Engine::Host host;
    SetUpGame(host);
    host.Boot();
    if (options.map >= 0) {
        if (!MapController::GetMap(options.map)) {
            std::fprintf(stderr, "quabb: there is no map %d\n", options.map);
            host.Quit();
            return 2;
        }
        if (!RunToMap(host, options.map)) {
            std::fprintf(stderr, "quabb: map %d did not load\n", options.map);
            host.Quit();
            return 1;
        }
    }
    // A counted run goes as fast as it can; an open-ended one keeps real time.
    const bool paced = options.frames < 0;
    const auto frameTime = std::chrono::duration<double>(kFrameTime);
    auto next = std::chrono::steady_clock::now();
    int64_t frame = 0;
    while (!g_quit && !host.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        host.Step(kFrameTime);
        ++frame;
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(next);
        }
    }
    host.Quit();
    std::printf("quabb: ran %lld frames.\n", static_cast<long long>(frame));
    return 0;
}

} // namespace Quabb
