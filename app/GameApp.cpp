#include "app/GameApp.h"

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
} // namespace

int RunGame(const CommandLine& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const bool headless = options.headless || !DisplayAvailable();
    if (!headless) {
        std::puts("quabb: no window front end yet, running headless.");
    }
    int64_t frame = 0;
    while (!g_quit && (options.frames < 0 || frame < options.frames)) {
        ++frame;
    }
    std::printf("quabb: ran %lld frames.\n", static_cast<long long>(frame));
    return 0;
}

} // namespace Quabb
