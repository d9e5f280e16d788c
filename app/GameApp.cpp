#include "app/GameApp.h"

#include "Engine/loop/Host.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalAndroid/AndroidStartup.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "Scripts/services/ad/AdServiceLogger.h"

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
}

void RegisterScenes() {
    Engine::Scenes::SetBuildTable({"Startup", "Logo", "Loading", "Intro", "MainMenu", "GameScene"});
    Engine::Scenes::Register("Startup", [] { Managers::ApplicationStateManager::BuildStartupScene(); });
    for (const char* name : {"Logo", "Loading", "Intro", "MainMenu", "GameScene"})
        Engine::Scenes::Register(name, [] {});
}

void SetUpGame(Engine::Host& host) {
    RegisterScenes();
    Managers::ApplicationStateManager::AddStartupMethods(host);
    Vexo::AddAndroidStartupMethods(host);
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &Ad::AdServiceLogger::Register);
}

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
