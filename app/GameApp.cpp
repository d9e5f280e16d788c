#include "app/GameApp.h"

#include "app/AutoPlayer.h"
#include "app/FrameClock.h"
#include "app/HeadlessDemo.h"
#include "app/Recording.h"

#include "Engine/audio/SoundSystem.h"
#include "Engine/core/Random.h"
#include "Engine/input/Input.h"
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
#include "Scripts/app/LoadingGUIInternal.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/app/Logo.h"
#include "Scripts/app/LogoScene.h"
#include "Scripts/app/MapController.h"
#include "Scripts/pictures/CharacterLooks.h"
#include "Scripts/screens/menu/MainMenuScene.h"
#include "Scripts/services/ad/AdLayerVideos.h"
#include "Scripts/services/ad/AdServiceLogger.h"
#include "Scripts/services/debug/LunarConsoleExtension.h"

#include <algorithm>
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
bool Interrupted() { return g_quit != 0; }

uint32_t ClockSeed() {
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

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

void BuildLoadingScene() { LoadingGUIInternal::Instance(); }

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
    // The looks first: the saved record keeps only the skin choices they have.
    host.AddStartup(Engine::StartupWave::BeforeFirstScene, &CharacterLooks::Install);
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

bool InMainMenu() { return Engine::Scenes::Active().Name() == "MainMenu" && !LoadingHandler::IsLoading(); }

// Frames until the main menu's first one is drawn; it prints the steady clock at that moment,
// so a program that started this one can tell how long the start took. 0 when it came.
// Without a window nobody sees the logo's frames: they run their logic undrawn, and the first
// frame drawn is the menu's.
int RunToMenu(Engine::Host& host, Engine::Window& window) {
    const int limit = static_cast<int>((Logo::BackendWaitLimit + 10.0f) / kFrameTime);
    if (!window.IsOpen()) host.Draw().SetDrawsFrames(false);
    for (int frame = 1; frame <= limit && !host.QuitRequested() && !Interrupted(); ++frame) {
        if (InMainMenu()) host.Draw().SetDrawsFrames(true);
        const bool drawn = host.Draw().DrawsFrames();
        host.Step(kFrameTime);
        if (window.IsOpen()) window.Present(host.Draw().ScreenBuffer());
        if (drawn && InMainMenu()) {
            const auto clock = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::printf("quabb: main menu drawn at frame %d, steady clock %lld ns.\n", frame,
                        static_cast<long long>(clock.count()));
            return 0;
        }
    }
    host.Draw().SetDrawsFrames(true);
    std::fprintf(stderr, "quabb: the main menu did not come\n");
    return 1;
}

// Runs until the game scene holds the map's platforms (an endless run, level -1, lays its
// first ones out when the character spawns); false when it never does.
// `seed` is set as the map is asked for, so what its loading draws (the endless run's first
// platforms, the hazards' start phases) follows from the seed too.
bool RunToMap(Engine::Host& host, int mapId, uint32_t seed) {
    // Room for the logo's longest wait for the back end, its fades and two scene changes.
    const int limit = static_cast<int>((Logo::BackendWaitLimit + 10.0f) / kFrameTime);
    for (int frame = 0; frame < limit && !host.QuitRequested() && !Interrupted(); ++frame) {
        if (InMainMenu()) {
            Engine::Random::Seed(seed);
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

int RunGame(const CommandLine& given) {
    CommandLine options = given;
    Recording replay;
    if (!options.replay.empty()) {
        std::string error;
        if (!LoadRecording(options.replay, replay, error)) {
            std::fprintf(stderr, "quabb: %s\n", error.c_str());
            return 2;
        }
        options.map = replay.map;
        options.endless = replay.endless;
        options.seed = replay.seed;
        // The recording is the only input: a window would add the mouse's.
        options.headless = true;
        const auto recorded = static_cast<int64_t>(replay.frames.size());
        options.frames = options.frames < 0 ? recorded : std::min(options.frames, recorded);
    }
    // The demo and the story walk the road by themselves, with no window to show it.
    if (!options.demo.empty() || options.story) options.headless = true;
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
    if (!options.demo.empty()) {
        const int demo = RunHeadlessDemo(host, options.demo, Interrupted);
        host.Quit();
        window.Close();
        return demo;
    }
    if (options.story || options.untilMenu) {
        int walked = options.story ? RunWholeStory(host, Interrupted) : RunToMenu(host, window);
        if (walked == 0 && !options.screenshot.empty() &&
            !Engine::WritePng(host.Draw().ScreenBuffer(), options.screenshot))
            walked = 1;
        host.Quit();
        window.Close();
        return walked;
    }
    const uint32_t seed = options.seed ? *options.seed : ClockSeed();
    if (options.map >= 0) {
        if (!MapController::GetMap(options.map)) {
            std::fprintf(stderr, "quabb: there is no map %d\n", options.map);
            host.Quit();
            return 2;
        }
        if (!RunToMap(host, options.map, seed)) {
            std::fprintf(stderr, "quabb: map %d did not load\n", options.map);
            host.Quit();
            return 1;
        }
    }
    if (options.endless && !RunToMap(host, -1, seed)) {
        std::fprintf(stderr, "quabb: the endless run did not start\n");
        host.Quit();
        return 1;
    }
    // The recorded part of a run starts here, so its random draws follow from the seed alone.
    Engine::Random::Seed(seed);
    Recording recording;
    recording.seed = seed;
    recording.map = options.map;
    recording.endless = options.endless;
    const bool replaying = !options.replay.empty();

    // A window advances by the wall clock (dropping frames on a loaded machine, never slowing
    // the game down); without one every frame is an exact step, so runs repeat.
    const bool windowed = window.IsOpen();
    // Without a window nobody touches the screen: the run taps the action bar itself, unless a
    // recording gives the input.
    AutoPlayer::Enabled = !windowed && !replaying;
    const bool paced = windowed || (options.frames < 0 && !replaying);
    const auto frameTime = std::chrono::duration<double>(windowed ? 1.0 / 60.0 : kFrameTime);
    FrameClock clock(1.0f / 60.0f);
    auto next = std::chrono::steady_clock::now();
    int64_t frame = 0;
    int exitCode = 0;
    bool shotTaken = false;
    while (!Interrupted() && !host.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        float step = windowed ? clock.Tick(std::chrono::steady_clock::now()) : kFrameTime;
        if (replaying) {
            replay.QueueFrame(static_cast<std::size_t>(frame));
            step = replay.frames[static_cast<std::size_t>(frame)].delta;
        }
        if (windowed && !window.PumpEvents(host)) break;
        const Engine::Vector2 pointerBefore = Engine::Input::PointerPosition();
        host.Step(step);
        if (!options.record.empty() && recording.frames.size() < Recording::kMaxFrames)
            recording.CaptureFrame(step, pointerBefore);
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
    if (!options.record.empty()) {
        std::string error;
        if (SaveRecording(options.record, recording, error)) {
            std::printf("quabb: recorded %zu frames to %s.\n", recording.frames.size(),
                        options.record.c_str());
        } else {
            std::fprintf(stderr, "quabb: %s\n", error.c_str());
            exitCode = 1;
        }
    }
    std::printf("quabb: ran %lld frames.\n", static_cast<long long>(frame));
    return exitCode;
}

} // namespace Quabb
