#include "Engine/render/Drawing.h"
#include "bench/StoryRun.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One frame of a story run: the character's step with its events, the camera and background,
// platform walks, sounds, the host's own frame work and the drawing of the 1366 x 768 picture.
void RunFrames(benchmark::State& state, bool bundlePictures) {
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
    // Beside each frame, one plain copy of the whole screen buffer: the frame's cost in copies
    // of the screen holds across machines and loads better than its time alone.
    const Engine::Texture& shown = run.host->Draw().ScreenBuffer();
    const std::size_t screenBytes = static_cast<std::size_t>(shown.Width()) *
                                    static_cast<std::size_t>(shown.Height()) * sizeof(Engine::Color32);
    std::vector<unsigned char> copy(screenBytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration frameTime{}, copyTime{};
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
        std::memcpy(copy.data(), shown.Data(), screenBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copyTime += Clock::now() - drawn;
        frameTime += drawn - start;
        pixels += run.host->Draw().PixelsWritten() - pixelsBefore;
        ++frames;
    }
    // Every frame draws at least the whole screen (the sky, or the plain background).
    const Engine::Drawing& drawing = run.host->Draw();
    const std::size_t screen =
        static_cast<std::size_t>(drawing.ScreenWidth()) * static_cast<std::size_t>(drawing.ScreenHeight());
    if (frames == 0 || pixels < frames * screen)
        state.SkipWithError("a frame drew less than the screen");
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
    state.counters["screen_copies/frame"] = benchmark::Counter(copyNs > 0.0 ? frameNs / copyNs : 0.0);
}

// The game's own pictures, as a player sees them.
void BM_StoryRunFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_StoryRunFrame);

// The plain blocks drawn where no content bundle was built.
void BM_StoryRunFramePlainBlocks(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_StoryRunFramePlainBlocks);

} // namespace
