#include "Engine/render/Drawing.h"
#include "Engine/window/Window.h"
#include "bench/StoryRun.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The story run of the frame benchmark in a 1366 x 768 window: with `draw` each iteration is a
// whole frame and its present, else the present of the last picture alone. Process time, so the
// display's own threads (a software GL, say) count too. Skipped without a display.
void WindowFrames(benchmark::State& state, bool draw) {
    if (!Engine::Window::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    Bench::StoryRun run(Bench::BuiltContent(), 200);
    if (!run.loaded) {
        state.SkipWithError("story map 3 did not load");
        return;
    }
    Engine::Window window;
    if (!window.Open(*run.host, "Quabb bench")) {
        state.SkipWithError("the window did not open");
        return;
    }
    run.Restart();
    for (auto _ : state) {
        if (draw) {
            if (run.player->HasFinished() || run.player->isDead()) {
                state.PauseTiming();
                run.Restart();
                state.ResumeTiming();
            }
            run.Frame();
        }
        window.PumpEvents(*run.host);
        window.Present(run.host->Draw().ScreenBuffer());
    }
    window.Close();
}

void BM_WindowPresent(benchmark::State& state) { WindowFrames(state, false); }
BENCHMARK(BM_WindowPresent)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WindowFrameAndPresent(benchmark::State& state) { WindowFrames(state, true); }
BENCHMARK(BM_WindowFrameAndPresent)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
