/*
 * Times the text helpers one call at a time: appending a number to a string, filling a composite
 * format, parsing a double and counting the UTF-16 units of UTF-8 text. Results go to
 * DoNotOptimize so the calls stay in.
 */
#include "Engine/core/CompositeFormat.h"
#include "Engine/core/NumberFormat.h"
#include "Engine/core/NumberParse.h"
#include "Engine/core/Utf.h"

#include <benchmark/benchmark.h>

#include <string>

// A score label or a JSON number: one float in G7 (or double in G15) into reused text.
template <class T>
static void BM_FormatGeneral(benchmark::State& state) {
    std::string out;
    out.reserve(64);
    T value = T(1234.5678);
    for (auto _ : state) {
        // Clearing keeps the reserved capacity, so the loop times the formatting and not the
        // allocation of out.
        out.clear();
        Engine::NumberFormat::AppendTo(out, value);
        benchmark::DoNotOptimize(out.data());
        value += T(0.25);
    }
}
BENCHMARK_TEMPLATE(BM_FormatGeneral, float);
BENCHMARK_TEMPLATE(BM_FormatGeneral, double);

static void BM_FormatTextTwoItems(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Engine::FormatText("{0} of {1:F2}", 3, 2.5));
}
BENCHMARK(BM_FormatTextTwoItems);

static void BM_ParseDouble(benchmark::State& state) {
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::TryParseDouble("-1234.56789e-3", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseDouble);

static void BM_Utf16LengthMixedText(benchmark::State& state) {
    // The first escaped character takes three bytes and one UTF-16 unit, the second four bytes and
    // two units.
    const std::string text = "score \xE2\x82\xAC 12 \xF0\x9F\x98\x80 plain ascii tail";
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Utf::Utf16Length(text));
}
BENCHMARK(BM_Utf16LengthMixedText);
