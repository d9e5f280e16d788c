#include "Engine/render/Drawing.h"
#include "ExternalShared/media/post/PostEffectManager.h"
#include "Scripts/app/GameState.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/HudPanels.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/PauseGUI.h"
#include "Scripts/screens/ingame/ProgressbarGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"
#include "bench/StoryRun.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Shown { PlainBlocks, Pictures, Panels };

// The HUD, the score, the progress bar and the action bar as a run shows them, then the pause
// panel over its blurred backdrop, settled: its fade and the panels' animations are over.
// Whether the backdrop stands.
bool ShowEveryPanel(Bench::StoryRun& run) {
    using namespace Quabb::UI;
    IngameGUI::CreateGUI("GUI/IngameGUI")->InitGUI(nullptr);
    ScoreGUI::CreateGUI("GUI/ScoreGUI")->InitGUI(nullptr);
    ProgressbarGUI::CreateGUI("GUI/ProgressbarGUI")->InitGUI(nullptr);
    ActionbarGUI::CreateGUI("GUI/ActionbarGUI")->InitGUI(nullptr);
    ShowPanel<IngameGUI>();
    ShowPanel<ScoreGUI>();
    ShowPanel<ProgressbarGUI>();
    ShowPanel<ActionbarGUI>();
    for (int frame = 0; frame < 120; ++frame)
        run.Frame();
    Quabb::GameState::IsPauseMode = true;
    PanelManager::Show(*PauseGUI::Instance());
    for (int frame = 0; frame < 120; ++frame)
        run.Frame();
    const PostEffectManager* post = PostEffectManager::Instance();
    return post != nullptr && !post->FadingIn() && post->BackgroundTextures[1].active &&
           post->BackgroundTextures[1].alpha >= 1.0f && Quabb::GameState::IsPaused();
}

// The middle of `times` in nanoseconds (sorted in place), 0 for none.
double MedianNs(std::vector<std::chrono::steady_clock::duration>& times) {
    if (times.empty()) return 0.0;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(*middle).count());
}

// One frame of a story run: the character's step with its events, the camera and background,
// platform walks, sounds, the host's own frame work and the drawing of the 1366 x 768 picture.
void RunFrames(benchmark::State& state, Shown shown) {
    const bool bundlePictures = shown != Shown::PlainBlocks;
    Bench::StoryRun run(bundlePictures ? Bench::BuiltContent() : Bench::BuiltContent() + "/none", 200);
    if (!run.loaded) {
        state.SkipWithError("story map 3 did not load");
        return;
    }
    if (run.picturesLoaded != bundlePictures) {
        state.SkipWithError(bundlePictures ? "the content bundle was not found beside the program"
                                           : "the plain run found the bundle's pictures");
        return;
    }
    if (shown == Shown::Panels && !ShowEveryPanel(run)) {
        state.SkipWithError("the pause panel's backdrop did not come up");
        return;
    }
    // Beside each frame, one plain copy of the whole screen buffer: the frame's cost in copies
    // of the screen holds across machines and loads better than its time alone. Both are timed
    // in the same loop and compared by their medians, so a frame or a copy that the machine
    // held up moves neither side.
    const Engine::Texture& screenBuffer = run.host->Draw().ScreenBuffer();
    const std::size_t screenBytes = static_cast<std::size_t>(screenBuffer.Width()) *
                                    static_cast<std::size_t>(screenBuffer.Height()) * sizeof(Engine::Color32);
    std::vector<unsigned char> copy(screenBytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration frameTime{}, copyTime{};
    std::vector<Clock::duration> frameTimes, copyTimes;
    frameTimes.reserve(static_cast<std::size_t>(state.max_iterations));
    copyTimes.reserve(static_cast<std::size_t>(state.max_iterations));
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
        const Clock::time_point start = Clock::now();
        {
            TestSupport::AllocationScope scope;
            run.Frame();
            allocations += scope.Count();
        }
        const Clock::time_point drawn = Clock::now();
        std::memcpy(copy.data(), screenBuffer.Data(), screenBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        copyTime += copied - drawn;
        frameTime += drawn - start;
        if (frameTimes.size() < frameTimes.capacity()) {
            frameTimes.push_back(drawn - start);
            copyTimes.push_back(copied - drawn);
        }
        pixels += run.host->Draw().PixelsWritten() - pixelsBefore;
        ++frames;
    }
    // Every frame draws at least the whole screen (the sky, or the plain background).
    const Engine::Drawing& drawing = run.host->Draw();
    const std::size_t screen =
        static_cast<std::size_t>(drawing.ScreenWidth()) * static_cast<std::size_t>(drawing.ScreenHeight());
    if (frames == 0 || pixels < frames * screen)
        state.SkipWithError("a frame drew less than the screen");
    // The panels stand still over a paused run: nothing they draw needs the heap any more.
    if (shown == Shown::Panels && allocations != 0) {
        const std::string message = "paused frames under the panels allocated " +
                                    std::to_string(allocations) + " times in " + std::to_string(frames) +
                                    " frames";
        state.SkipWithError(message.c_str());
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1));
    state.counters["pixels/frame"] =
        benchmark::Counter(static_cast<double>(pixels) / static_cast<double>(frames ? frames : 1));
    const double copyNs =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(copyTime).count());
    const double frameNs =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(frameTime).count());
    state.counters["frame_us"] =
        benchmark::Counter(frameNs / 1000.0 / static_cast<double>(frames ? frames : 1));
    state.counters["copy_us"] =
        benchmark::Counter(copyNs / 1000.0 / static_cast<double>(frames ? frames : 1));
    const double frameMedian = MedianNs(frameTimes), copyMedian = MedianNs(copyTimes);
    state.counters["frame_median_us"] = benchmark::Counter(frameMedian / 1000.0);
    state.counters["copy_median_us"] = benchmark::Counter(copyMedian / 1000.0);
    state.counters["screen_copies/frame"] =
        benchmark::Counter(copyMedian > 0.0 ? frameMedian / copyMedian : 0.0);
}

// The game's own pictures, as a player sees them.
void BM_StoryRunFrame(benchmark::State& state) { RunFrames(state, Shown::Pictures); }
BENCHMARK(BM_StoryRunFrame);

// Every screen of a run at once: the HUD and the action bar, and the pause panel over the
// blurred still of the paused run.
void BM_StoryRunFrameEveryPanel(benchmark::State& state) { RunFrames(state, Shown::Panels); }
BENCHMARK(BM_StoryRunFrameEveryPanel);

// The plain blocks drawn where no content bundle was built.
void BM_StoryRunFramePlainBlocks(benchmark::State& state) { RunFrames(state, Shown::PlainBlocks); }
BENCHMARK(BM_StoryRunFramePlainBlocks);

} // namespace
