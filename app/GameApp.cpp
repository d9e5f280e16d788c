#include "app/GameApp.h"

#include "Engine/loop/Host.h"
#include "Engine/scenes/Scenes.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace Quabb {

namespace {
volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The scenes by build index; only the start-up scene has contents so far.
void RegisterScenes() {
    Engine::Scenes::SetBuildTable({"Startup", "Logo", "Loading", "Intro", "MainMenu", "GameScene"});
    Engine::Scenes::Register("Startup", [] {});
}

constexpr float kFrameTime = 1.0f / 64.0f; // an exact binary fraction near 60 frames per second
} // namespace

int RunGame(const CommandLine& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const bool headless = options.headless || !DisplayAvailable();
    if (!headless) {
        std::puts("quabb: no window front end yet, running headless.");
    }
    Engine::Host host;
    RegisterScenes();
    host.Boot();
    int64_t frame = 0;
    while (!g_quit && !host.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        host.Step(kFrameTime);
        ++frame;
    }
    host.Quit();
    std::printf("quabb: ran %lld frames.\n", static_cast<long long>(frame));
    return 0;
}

} // namespace Quabb
