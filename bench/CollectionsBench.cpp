#include "ExternalShared/collections/BufferedList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

// A frame's worth of work: clear, refill. The buffered list keeps its capacity across
// clears, as the vector does; both stay allocation-free after warm-up. The soft clear
// (Length = 0) leaves the slots as they are and meets the vector's plain clear(); Clear()
// resets every slot of the capacity and meets the vector's clear after a fill of its capacity,
// so each pair does the same work.
// Element types: int, and the pointers most hot lists hold.
template <class T> T Item(int i) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<std::uintptr_t>(i + 1) * 16);
    } else {
        return static_cast<T>(i);
    }
}

// One frame of the work on either container. Both are forced inline so that the timed loops
// are compiled the same way for both containers (inlining left to the compiler split them:
// one got its loop inline, the other a call with the list's address, which alone changes how
// its fields are kept).
template <class T, bool FullClear>
[[gnu::always_inline]] inline void ClearAndFill(BufferedList<T>& list, int count) {
    if constexpr (FullClear) {
        list.Clear();
    } else {
        list.Length = 0;
    }
    for (int i = 0; i < count; ++i)
        list.Add(Item<T>(i));
}
template <class T, bool FullClear>
[[gnu::always_inline]] inline void ClearAndFill(std::vector<T>& list, int count) {
    if constexpr (FullClear) list.assign(list.capacity(), T{});
    list.clear();
    for (int i = 0; i < count; ++i)
        list.push_back(Item<T>(i));
}

// Both containers must hold the same items after some frames, or the comparison means nothing.
template <class T, bool FullClear> void CheckSameItems(int count) {
    BufferedList<T> list;
    std::vector<T> vector;
    for (int frame = 0; frame < 3; ++frame) {
        ClearAndFill<T, FullClear>(list, count);
        ClearAndFill<T, FullClear>(vector, count);
    }
    if (static_cast<std::size_t>(list.Length) != vector.size() ||
        !std::equal(vector.begin(), vector.end(), list.Buffer.Data())) {
        std::fprintf(stderr, "buffered list and vector hold different items\n");
        std::abort();
    }
}

// What a timed loop leaves: `count` items, the last one the last added; a benchmark that
// finds otherwise reports an error, not a time.
template <class T> bool Holds(const T* data, std::size_t size, int count) {
    return size == static_cast<std::size_t>(count) && (count == 0 || data[count - 1] == Item<T>(count - 1));
}
template <class T> void CheckHolds(benchmark::State& state, const BufferedList<T>& list, int count) {
    if (!Holds(list.Buffer.Data(), static_cast<std::size_t>(list.Length), count))
        state.SkipWithError("the buffered list lost items");
}
template <class T> void CheckHolds(benchmark::State& state, const std::vector<T>& list, int count) {
    if (!Holds(list.data(), list.size(), count)) state.SkipWithError("the vector lost items");
}

template <class T, bool FullClear> static void BM_BufferedListClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CheckSameItems<T, FullClear>(count);
    BufferedList<T> list;
    for (auto _ : state) {
        ClearAndFill<T, FullClear>(list, count);
        benchmark::DoNotOptimize(list.Buffer.Data());
    }
    CheckHolds(state, list, count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_BufferedListClearAndFill, int, false)->Arg(64)->Arg(4096);
BENCHMARK_TEMPLATE(BM_BufferedListClearAndFill, int, true)->Arg(64)->Arg(4096);
BENCHMARK_TEMPLATE(BM_BufferedListClearAndFill, void*, true)->Arg(64);

// FullClear false: a plain clear(); true: the capacity filled with empty items first.
template <class T, bool FullClear> static void BM_VectorClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<T> list;
    for (auto _ : state) {
        ClearAndFill<T, FullClear>(list, count);
        benchmark::DoNotOptimize(list.data());
    }
    CheckHolds(state, list, count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_VectorClearAndFill, int, false)->Arg(64)->Arg(4096);
BENCHMARK_TEMPLATE(BM_VectorClearAndFill, int, true)->Arg(64)->Arg(4096);
BENCHMARK_TEMPLATE(BM_VectorClearAndFill, void*, true)->Arg(64);

// The same frame on containers that other code can reach (the members of a longer-lived object,
// as most of the framework's lists are): both escape once before the loop, so each keeps in
// registers only what its element stores cannot overwrite.
template <class T> static void BM_HeldBufferedListClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto list = std::make_unique<BufferedList<T>>();
    benchmark::DoNotOptimize(list.get());
    for (auto _ : state) {
        ClearAndFill<T, true>(*list, count);
        benchmark::DoNotOptimize(list->Buffer.Data());
    }
    CheckHolds(state, *list, count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_HeldBufferedListClearAndFill, int)->Arg(64);
BENCHMARK_TEMPLATE(BM_HeldBufferedListClearAndFill, void*)->Arg(64);

template <class T> static void BM_HeldVectorClearAndFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto list = std::make_unique<std::vector<T>>();
    benchmark::DoNotOptimize(list.get());
    for (auto _ : state) {
        ClearAndFill<T, true>(*list, count);
        benchmark::DoNotOptimize(list->data());
    }
    CheckHolds(state, *list, count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_HeldVectorClearAndFill, int)->Arg(64);
BENCHMARK_TEMPLATE(BM_HeldVectorClearAndFill, void*)->Arg(64);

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
