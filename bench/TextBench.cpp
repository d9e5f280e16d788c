#include "ExternalShared/collections/text/FastString.h"
#include "ExternalShared/collections/text/IntExtension.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>

using Vexo::FastString;
using Vexo::Extensions::IntExtension;

// Number texts as a score display asks for them: small values hit the cache, large ones do not.
static void BM_ToStringFast(benchmark::State& state) {
    const int base = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        auto text = IntExtension::ToStringFast(base + (n++ & 255));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ToStringFast)->Arg(0)->Arg(700)->Arg(1000000);

static void BM_ToCharsIntoString(benchmark::State& state) {
    const int base = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, base + (n++ & 255)).ptr;
        std::string text(digits, end);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ToCharsIntoString)->Arg(0)->Arg(700)->Arg(1000000);

static void BM_FastStringFormat(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        std::string label = FastString::Format("{0} / {1} m", n++ & 4095, 25000);
        benchmark::DoNotOptimize(label.data());
    }
}
BENCHMARK(BM_FastStringFormat);

static void BM_SnprintfFormat(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        char buffer[32];
        const int length = std::snprintf(buffer, sizeof buffer, "%d / %d m", n++ & 4095, 25000);
        std::string label(buffer, static_cast<std::size_t>(length));
        benchmark::DoNotOptimize(label.data());
    }
}
BENCHMARK(BM_SnprintfFormat);

// A label longer than the small-string buffer, written into a kept string without a copy of
// its own: the per-frame form that allocates nothing.
static void BM_FastStringLabelInPlace(benchmark::State& state) {
    std::string label;
    int n = 0;
    for (auto _ : state) {
        FastString& s = FastString::Get();
        s.Append("Distance {0} of {1} metres").ReplaceFormat(0, n++ & 4095).ReplaceFormat(1, 25000);
        label.assign(s.View());
        benchmark::DoNotOptimize(label.data());
    }
}
BENCHMARK(BM_FastStringLabelInPlace);
