#include "ExternalShared/collections/BufferedList.h"

#include <benchmark/benchmark.h>

#include <vector>

// A frame's worth of work: clear, refill. The buffered list keeps its capacity across
// clears, as the vector does; both stay allocation-free after warm-up. The soft clear
// (Length = 0) leaves the slots as they are; Clear() resets every slot of the capacity.
template <bool FullClear> static void BM_BufferedListClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BufferedList<int> list;
    for (auto _ : state) {
        if constexpr (FullClear) {
            list.Clear();
        } else {
            list.Length = 0;
        }
        for (int i = 0; i < count; ++i)
            list.Add(i);
        benchmark::DoNotOptimize(list.Buffer.Data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_BufferedListClearAndFill, false)->Arg(64)->Arg(4096);
BENCHMARK_TEMPLATE(BM_BufferedListClearAndFill, true)->Arg(64)->Arg(4096);

static void BM_VectorClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<int> list;
    for (auto _ : state) {
        list.clear();
        for (int i = 0; i < count; ++i)
            list.push_back(i);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VectorClearAndFill)->Arg(64)->Arg(4096);

// The hot-loop form runs straight over Buffer[0 .. Length) with no checks; the indexer
// checks every access against the array.
template <bool Checked> static void BM_BufferedListLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BufferedList<int> list;
    for (int i = 0; i < count; ++i)
        list.Add(i);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < list.Length; ++i)
            sum += Checked ? list[i] : list.Buffer[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_BufferedListLoop, false)->Arg(4096);
BENCHMARK_TEMPLATE(BM_BufferedListLoop, true)->Arg(4096);

static void BM_VectorIndexedLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<int> list;
    for (int i = 0; i < count; ++i)
        list.push_back(i);
    for (auto _ : state) {
        long long sum = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            sum += list[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VectorIndexedLoop)->Arg(4096);

// The event hub's downward walk over a listener list.
static void BM_ListenerWalk(benchmark::State& state) {
    struct Listener {
        int hits = 0;
        void Notify() { ++hits; }
    };
    std::vector<Listener> listeners(32);
    EventQueueList<Listener*> list;
    for (Listener& l : listeners)
        list.Add(&l);
    for (auto _ : state) {
        for (int i = list.Length - 1; i >= 0; --i)
            list.Buffer[i]->Notify();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ListenerWalk);
