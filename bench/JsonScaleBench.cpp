// Reading a story map and a saved record of 1K, 10K and 100K entries through the engine's
// field-name JSON: the time per entry must stay flat (linear reading), and the 100K case within
// about twelve times the 10K one.
#include "Engine/core/Log.h"
#include "Engine/json/EngineJson.h"
#include "Engine/json/JsonValue.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/data/MapData.h"
#include "Scripts/data/QuabbData.h"
#include "app/GameApp.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Both benchmarks of the engine's JSON call this before building their text. The function-local
// static runs the lambda on the first call only, so a later call can't reset the registry again
// halfway through a run. The resets have to come before RegisterModules, since they are there to
// give it a fresh start.
void Registered() {
    static const bool once = [] {
        Engine::Log::SetStandardOutput(false);
        FrameworkStatics::ResetForTests();
        Engine::Reflect::Registry::ResetForTests();
        Quabb::RegisterModules();
        return true;
    }();
    (void)once;
}

// Entry 25, for example, gets ID 6, size 2 and position (125, 4).
std::string MapText(int entries) {
    Quabb::MapData map;
    map.MapID = 7;
    for (int i = 0; i < entries; ++i) {
        Quabb::MapObject object;
        // The remainder keeps the value within 1 to 20, so the narrowing to eight bits loses
        // nothing even at entry 99,999.
        object.ID = static_cast<std::uint8_t>(1 + i % 20);
        object.Size = static_cast<std::uint8_t>(1 + i % 3);
        object.Position = Engine::Vector2(static_cast<float>(i) * 5.0f, static_cast<float>(i % 7));
        map.Objects.push_back(object);
    }
    return Engine::EngineJson::ToJson(map);
}

std::string RecordText(int entries) {
    Quabb::QuabbData record;
    // The list must exist before the loop reaches through it with ->. It also means that a count
    // of zero would write an empty list instead of none.
    record.CompletedLevels.emplace();
    for (int i = 0; i < entries; ++i)
        record.CompletedLevels->push_back(Quabb::QuabbLevel{i + 1, 100 + i % 900, 1 + i % 3});
    return Engine::EngineJson::ToJson(record);
}

void BM_ReadStoryMap(benchmark::State& state) {
    Registered();
    const int entries = static_cast<int>(state.range(0));
    // The text is built ahead of the timed loop, so the cost of writing it stays out of the
    // result.
    const std::string text = MapText(entries);
    for (auto _ : state) {
        const auto map = Engine::EngineJson::FromJson<Quabb::MapData>(text);
        // A reader that dropped entries would look fast, so a short map is reported as an error
        // instead of a time.
        if (static_cast<int>(map.Objects.size()) != entries) state.SkipWithError("the map lost platforms");
        benchmark::DoNotOptimize(map.Objects.data());
    }
    // Counting entries, not whole texts, gives a rate that can be compared directly across the
    // three sizes.
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadStoryMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadSavedRecord(benchmark::State& state) {
    Registered();
    const int entries = static_cast<int>(state.range(0));
    const std::string text = RecordText(entries);
    for (auto _ : state) {
        Quabb::QuabbData record;
        // Each pass reads into a new record, so no levels from the pass before can be counted or
        // reused.
        Engine::EngineJson::FromJsonInto(text, record);
        if (!record.CompletedLevels || static_cast<int>(record.CompletedLevels->size()) != entries)
            state.SkipWithError("the record lost levels");
        benchmark::DoNotOptimize(record.CompletedLevels->data());
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ReadSavedRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A message object of as many distinct members: the back end's requests are read this way.
void BM_ReadWideObject(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    std::string text = "{";
    // Only the first member goes without a leading comma: three entries give
    // {"k0":0,"k1":1,"k2":2}. The names are all different, so the member count checked below must
    // equal the entry count.
    for (int i = 0; i < entries; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    for (auto _ : state) {
        const auto value = Engine::JsonValue::Parse(text);
        if (!value || static_cast<int>(value->AsObject().size()) != entries)
            state.SkipWithError("members lost");
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ReadWideObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
