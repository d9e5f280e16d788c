#include "ExternalShared/collections/BufferedList.h"

#include <benchmark/benchmark.h>

#include <vector>

// A frame's worth of work: clear, refill, read back. The buffered list keeps its capacity
// across clears, as the vector does; both should stay allocation-free after warm-up.
static void BM_BufferedListClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BufferedList<int> list;
    for (auto _ : state) {
        list.Length = 0;
        for (int i = 0; i < count; ++i)
            list.Add(i);
        benchmark::DoNotOptimize(list.Buffer.Data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BufferedListClearAndFill)->Arg(64)->Arg(4096);

// Clear() resets every slot of the capacity, which costs more than the soft clear.
static void BM_BufferedListFullClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BufferedList<int> list;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < count; ++i)
            list.Add(i);
        benchmark::DoNotOptimize(list.Buffer.Data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BufferedListFullClearAndFill)->Arg(64)->Arg(4096);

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

// The hot-loop form: straight over Buffer[0 .. Length), no checks.
static void BM_BufferedListIndexedLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BufferedList<int> list;
    for (int i = 0; i < count; ++i)
        list.Add(i);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < list.Length; ++i)
            sum += list.Buffer[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BufferedListIndexedLoop)->Arg(4096);

static void BM_BufferedListCheckedLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BufferedList<int> list;
    for (int i = 0; i < count; ++i)
        list.Add(i);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < list.Length; ++i)
            sum += list[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BufferedListCheckedLoop)->Arg(4096);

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
