// Reading and writing a 1 MB JSON document: the framework's reader, mapper and writer against
// nlohmann-json and (when installed) simdjson.
#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/json/JsonReader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#ifdef QUABB_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <map>
#include <string>
#include <vector>

namespace {

struct BenchEntry {
    std::int64_t RequestTime = 0;
    std::string URL;
    double Score = 0;
    int Count = 0;
    bool Sent = false;
    std::vector<int> Levels;
};

struct BenchDocument {
    std::vector<BenchEntry> Entries;
    std::map<int, int> Versions;
};

void RegisterBenchTypes(Engine::Reflect::ModuleBuilder& m) {
    m.Struct<BenchEntry>("BenchEntry", "JsonBench")
        .Field("RequestTime", &BenchEntry::RequestTime)
        .Field("URL", &BenchEntry::URL)
        .Field("Score", &BenchEntry::Score)
        .Field("Count", &BenchEntry::Count)
        .Field("Sent", &BenchEntry::Sent)
        .Field("Levels", &BenchEntry::Levels);
    m.Class<BenchDocument>("BenchDocument", "JsonBench")
        .Field("Entries", &BenchDocument::Entries)
        .Field("Versions", &BenchDocument::Versions);
}

// About 1 MB of text: entries shaped like the analytics queue plus a version table.
const BenchDocument& Document() {
    static const BenchDocument doc = [] {
        if (Engine::Reflect::Registry::FindModule("JsonBench") == nullptr) {
            Engine::Reflect::Registry::RegisterModule("JsonBench", &RegisterBenchTypes);
        }
        BenchDocument d;
        for (int i = 0; i < 6500; ++i) {
            BenchEntry e;
            e.RequestTime = 638400000000000000 + std::int64_t{i} * 1234567;
            e.URL = "https://collect.example/p?v=1&t=event&ec=level&ea=finish&el=" + std::to_string(i) +
                    "&caf\xC3\xA9";
            e.Score = i * 0.125 + 0.5;
            e.Count = i % 977;
            e.Sent = (i % 3) == 0;
            e.Levels = {i % 7, i % 11, i % 13};
            d.Entries.push_back(std::move(e));
        }
        for (int i = 0; i < 200; ++i)
            d.Versions[i] = i * 3;
        return d;
    }();
    return doc;
}

const std::string& Text() {
    static const std::string text = WJson::JsonMapper::ToJson(Document());
    return text;
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Text().size()));
    state.counters["MB"] = static_cast<double>(Text().size()) / 1e6;
}

void BM_JsonRead_Reader(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        WJson::JsonReader reader(text);
        std::size_t tokens = 0;
        while (reader.Read())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_Reader);

void BM_JsonRead_Mapper(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        auto doc = WJson::JsonMapper::ToObject<BenchDocument>(text);
        benchmark::DoNotOptimize(doc);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_Mapper);

void BM_JsonRead_Nlohmann(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_Nlohmann);

void BM_JsonWrite_Mapper(benchmark::State& state) {
    const BenchDocument& doc = Document();
    for (auto _ : state) {
        std::string text = WJson::JsonMapper::ToJson(doc);
        benchmark::DoNotOptimize(text);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_Mapper);

void BM_JsonWrite_Nlohmann(benchmark::State& state) {
    const nlohmann::json doc = nlohmann::json::parse(Text());
    for (auto _ : state) {
        std::string text = doc.dump();
        benchmark::DoNotOptimize(text);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_Nlohmann);

#ifdef QUABB_HAVE_SIMDJSON
void BM_JsonRead_Simdjson(benchmark::State& state) {
    const simdjson::padded_string text(Text());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc = parser.parse(text);
        benchmark::DoNotOptimize(doc);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_Simdjson);

void BM_JsonWrite_Simdjson(benchmark::State& state) {
    const simdjson::padded_string text(Text());
    simdjson::dom::parser parser;
    const simdjson::dom::element doc = parser.parse(text);
    for (auto _ : state) {
        std::string out = simdjson::minify(doc);
        benchmark::DoNotOptimize(out);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_Simdjson);
#endif

} // namespace
