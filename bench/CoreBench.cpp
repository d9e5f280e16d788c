/*
 * Times one Info call while logging is switched off, then switches logging on again.
 */
#include "Engine/core/Log.h"

#include <benchmark/benchmark.h>

static void BM_LogSwitchedOff(benchmark::State& state) {
    Engine::Log::SetEnabled(false);
    for (auto _ : state) Engine::Log::Info("frame");
    Engine::Log::SetEnabled(true);
}
BENCHMARK(BM_LogSwitchedOff);
