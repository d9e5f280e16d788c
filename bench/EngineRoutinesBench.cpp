/*
 * Times one scheduler pass over 1,000 waiting routines, once with plain frame waits and once with
 * a condition to test. The routines never finish, so every pass finds the same number of them, and
 * they count their steps through one shared pointer.
 */
#include "Engine/routines/Routine.h"

#include <benchmark/benchmark.h>

namespace {

Engine::Routine EveryFrame(long* steps) {
    for (;;) {
        ++*steps;
        co_await Engine::NextFrame{};
    }
}

Engine::Routine WhileFlag(long* steps, const bool* flag) {
    for (;;) {
        ++*steps;
        // The condition is inverted: the wait lasts while the flag is false and ends once it is
        // true.
        co_await Engine::WhileTrue{[flag] { return !*flag; }};
        co_await Engine::NextFrame{};
    }
}

// One frame pass over 1,000 routines that each wait one frame.
void BM_FramePassThousandRoutines(benchmark::State& state) {
    Engine::RoutineScheduler scheduler;
    long steps = 0;
    for (int i = 0; i < 1000; ++i) scheduler.Start(EveryFrame(&steps));
    for (auto _ : state) scheduler.RunFramePass();
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FramePassThousandRoutines);

// 1,000 routines testing a condition each frame, half of the frames letting them through.
void BM_FramePassThousandConditions(benchmark::State& state) {
    Engine::RoutineScheduler scheduler;
    long steps = 0;
    bool flag = false;
    for (int i = 0; i < 1000; ++i) scheduler.Start(WhileFlag(&steps, &flag));
    for (auto _ : state) {
        // Flipped before the pass, so the first pass sees true, the second false, and so on.
        flag = !flag;
        scheduler.RunFramePass();
    }
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FramePassThousandConditions);

} // namespace
