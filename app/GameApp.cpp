#include "app/GameApp.h"

#include "app/AutoPlayer.h"

#include "Engine/audio/SoundSystem.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/Paths.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/scenes/Scenes.h"
#include "Engine/window/Window.h"
#include "ExternalAndroid/AndroidStartup.h"
#include "ExternalAndroid/desktop/DesktopOverlays.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "ExternalShared/services/analytics/GoogleAnalyticsProxy.h"
#include "ExternalShared/services/social/GameCenterProxy.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/app/MapController.h"
#include "Scripts/app/SceneStandIns.h"
#include "Scripts/screens/menu/MainMenuScene.h"
#include "Scripts/services/ad/AdLayerVideos.h"
#include "Scripts/services/ad/AdServiceLogger.h"
#include "Scripts/services/debug/LunarConsoleExtension.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace Quabb {

namespace {
volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }

// Writes the screen buffer when this frame (1-based) asks for a picture; false when a
// picture could not be written.
bool TakeScreenshot(const CommandLine& options, Engine::Host& host, int64_t frame, bool last) {
    if (options.screenshot.empty()) return true;
    std::string path;
    if (options.screenshotEvery > 0) {
        if (frame % options.screenshotEvery != 0) return true;
        path = NumberedScreenshot(options.screenshot, frame);
    } else if (last) {
        path = options.screenshot;
    } else {
        return true;
    }
    return Engine::WritePng(host.Draw().ScreenBuffer(), path);
}

} // namespace

void UseContentBesideProgram(const std::string& programPath) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::weakly_canonical(programPath, error);
    if (error || programPath.empty()) return;
    const std::filesystem::path content = program.parent_path() / "StreamingAssets";
    if (std::filesystem::is_directory(content, error)) Engine::Paths::SetStreamingAssetsPath(content.string());
}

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
    Engine::Scenes::Register("Intro", [] {});
    Engine::Scenes::Register("MainMenu", UI::BuildMainMenuScene);
    Engine::Scenes::Register("GameScene",
                             [] { Engine::SceneObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(); });
}

void AddGameStartupMethods(Engine::Host& host) {
    host.AddStartup(Engine::StartupWave::BeforeFirstScene, &AppController::Initialize);
    host.AddStartup(Engine::StartupWave::BeforeFirstScene, &LoadingHandlerGenerated::Initialize);
    host.AddStartup(Engine::StartupWave::BeforeFirstScene, &GoogleAnalyticsProxy::BeforeSceneLoad);
    Managers::ApplicationStateManager::AddStartupMethods(host);
    Vexo::AddAndroidStartupMethods(host);
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &Ad::AdServiceLogger::Register);
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &GameCenterProxy::InitializePlugin);
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &GoogleAnalyticsProxy::InitializePlugin);
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &Ad::AdLayerVideos::Install);
#if QUABB_DEBUG_TOOLS
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &LunarConsoleExtension::RegisterActions);
#endif
}

void SetUpGame(Engine::Host& host) {
    RegisterScenes();
    RegisterScriptsTemplates();
    AddGameStartupMethods(host);
    Vexo::Helpers::DesktopOverlays::Install(host);
}

namespace {

// Runs until the game scene holds the map's platforms (an endless run, level -1, lays its
// first ones out when the character spawns); false when it never does.
bool RunToMap(Engine::Host& host, int mapId) {
    for (int frame = 0; frame < 600 && !host.QuitRequested(); ++frame) {
        if (Engine::Scenes::Active().Name() == "MainMenu" && !LoadingHandler::IsLoading()) {
            AppController::LoadMap(mapId);
        }
        host.Step(kFrameTime);
        if (Engine::Scenes::Active().Name() == "GameScene" && !LoadingHandler::IsLoading()) {
            const int platforms = MapController::PlatformList().Length;
            if (platforms == 0 && mapId < 0) continue;
            if (mapId < 0) {
                std::printf("quabb: endless run started with %d platforms.\n", platforms);
            } else {
                std::printf("quabb: map %d loaded with %d platforms.\n", mapId, platforms);
            }
            return platforms > 0;
        }
    }
    return false;
}

} // namespace

int RunGame(const CommandLine& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    RegisterModules();
    Engine::Host host;
    Engine::Window window;
    if (!options.headless && Engine::Window::DisplayAvailable() && !window.Open(host, "Quabb")) {
        std::puts("quabb: the window did not open, running headless.");
    }
    // A player at a window hears the game; without a device the mix still runs headless.
    if (window.IsOpen()) host.Sound().OpenDevice();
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
    if (options.endless && !RunToMap(host, -1)) {
        std::fprintf(stderr, "quabb: the endless run did not start\n");
        host.Quit();
        return 1;
    }
    // A counted run without a window goes as fast as it can with exact frame times; a window
    // or an open-ended run keeps real time, paced by the clock.
    const bool windowed = window.IsOpen();
    // Without a window nobody touches the screen: the run taps the action bar itself.
    AutoPlayer::Enabled = !windowed;
    const bool paced = windowed || options.frames < 0;
    const float step = windowed ? 1.0f / 60.0f : kFrameTime;
    const auto frameTime = std::chrono::duration<double>(step);
    auto next = std::chrono::steady_clock::now();
    int64_t frame = 0;
    int exitCode = 0;
    bool shotTaken = false;
    while (!g_quit && !host.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        if (windowed && !window.PumpEvents(host)) break;
        host.Step(step);
        ++frame;
        if (windowed) window.Present(host.Draw().ScreenBuffer());
        const bool last = options.frames >= 0 && frame == options.frames;
        if (!TakeScreenshot(options, host, frame, last)) exitCode = 1;
        if (last) shotTaken = true;
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            const auto now = std::chrono::steady_clock::now();
            // After a long stall, start counting again instead of rushing to catch up.
            if (next < now - std::chrono::milliseconds(250)) next = now;
            std::this_thread::sleep_until(next);
        }
    }
    // A run ended early (closed, interrupted) still leaves its last picture.
    if (!options.screenshot.empty() && options.screenshotEvery == 0 && !shotTaken) {
        if (!Engine::WritePng(host.Draw().ScreenBuffer(), options.screenshot)) exitCode = 1;
    }
    host.Quit();
    window.Close();
    std::printf("quabb: ran %lld frames.\n", static_cast<long long>(frame));
    return exitCode;
}

} // namespace Quabb
