// Shows the interface framework's sample screen: in a window when there is a display,
// otherwise headless; --screenshot writes the last frame as a PNG.

#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/window/Window.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "tools/interface_demo/SampleScreen.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: quabb_interface_demo [--headless] [--frames N] [--screenshot file.png]\n");
            return 2;
        }
    }
    Engine::Host host;
    host.Draw().SetScreenSize(1366, 768);
    Engine::Window window;
    if (!headless && Engine::Window::DisplayAvailable() && !window.Open(host, "Quabb interface")) {
        std::puts("quabb_interface_demo: the window did not open, running headless.");
    }
    const bool windowed = window.IsOpen();
    if (!windowed && frames < 0) frames = 60;
    InterfaceDemo::SampleScreen screen = InterfaceDemo::SampleScreen::Build();
    const float step = 1.0f / 60.0f;
    auto next = std::chrono::steady_clock::now();
    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        if (windowed && !window.PumpEvents(host)) break;
        host.Step(step);
        screen.Animate(static_cast<float>(frame % 600) / 600.0f);
        if (windowed) {
            window.Present(host.Draw().ScreenBuffer());
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(step));
            std::this_thread::sleep_until(next);
        }
    }
    int code = 0;
    if (!screenshot.empty() && !Engine::WritePng(host.Draw().ScreenBuffer(), screenshot)) code = 1;
    // The atlases go while the host that drew them is still here, before the process's static
    // storage is torn down in an order of its own.
    std::vector<std::shared_ptr<Vexo::RuntimeAtlas>> atlases;
    for (const auto& entry : Vexo::RuntimeAtlas::Atlases()) atlases.push_back(entry.second);
    for (const auto& atlas : atlases) atlas->Destroy();
    window.Close();
    return code;
}
