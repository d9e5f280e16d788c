// Reading and writing a 1 MB JSON document: the framework's reader, mapper and writer against
// nlohmann-json, RapidJSON (its SAX reader filling the same records, its writer making the
// same bytes) and (when installed) simdjson.
#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/json/JsonReader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#ifdef QUABB_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#ifdef QUABB_HAVE_RAPIDJSON
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

#ifdef QUABB_HAVE_RAPIDJSON

bool SameEntries(const BenchDocument& a, const BenchDocument& b) {
    if (a.Entries.size() != b.Entries.size() || a.Versions != b.Versions) return false;
    for (std::size_t i = 0; i < a.Entries.size(); ++i) {
        const BenchEntry& x = a.Entries[i];
        const BenchEntry& y = b.Entries[i];
        if (x.RequestTime != y.RequestTime || x.URL != y.URL || x.Score != y.Score || x.Count != y.Count ||
            x.Sent != y.Sent || x.Levels != y.Levels) {
            return false;
        }
    }
    return true;
}

// RapidJSON's SAX events straight into the records, as a hand-written reader for this one
// document type would do it: the member is told apart by its key once, the value stored.
class RecordHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RecordHandler> {
public:
    explicit RecordHandler(BenchDocument& doc) : doc_(doc) {}

    bool StartObject() {
        ++depth_;
        if (depth_ == 2 && where_ == Where::Entries) doc_.Entries.emplace_back();
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool StartArray() {
        inLevels_ = member_ == Member::Levels;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        inLevels_ = false;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        if (depth_ == 1) {
            where_ = key == "Entries" ? Where::Entries : key == "Versions" ? Where::Versions : Where::Top;
            return true;
        }
        if (where_ == Where::Versions) {
            versionKey_ = std::atoi(std::string(key).c_str());
            return true;
        }
        member_ = key == "RequestTime" ? Member::RequestTime
                  : key == "URL"       ? Member::URL
                  : key == "Score"     ? Member::Score
                  : key == "Count"     ? Member::Count
                  : key == "Sent"      ? Member::Sent
                  : key == "Levels"    ? Member::Levels
                                       : Member::None;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (member_ == Member::URL) doc_.Entries.back().URL.assign(text, length);
        return true;
    }
    bool Bool(bool value) {
        if (member_ == Member::Sent) doc_.Entries.back().Sent = value;
        return true;
    }
    bool Int(int value) { return Integer(value); }
    bool Uint(unsigned value) { return Integer(value); }
    bool Int64(std::int64_t value) { return Integer(value); }
    bool Uint64(std::uint64_t value) { return Integer(static_cast<std::int64_t>(value)); }
    bool Double(double value) {
        if (where_ == Where::Entries && member_ == Member::Score) doc_.Entries.back().Score = value;
        return true;
    }

private:
    enum class Where { Top, Entries, Versions };
    enum class Member { None, RequestTime, URL, Score, Count, Sent, Levels };

    bool Integer(std::int64_t value) {
        if (where_ == Where::Versions) {
            doc_.Versions[versionKey_] = static_cast<int>(value);
            return true;
        }
        BenchEntry& entry = doc_.Entries.back();
        if (inLevels_) {
            entry.Levels.push_back(static_cast<int>(value));
            return true;
        }
        switch (member_) {
        case Member::RequestTime: entry.RequestTime = value; break;
        case Member::Score: entry.Score = static_cast<double>(value); break;
        case Member::Count: entry.Count = static_cast<int>(value); break;
        default: break;
        }
        return true;
    }

    BenchDocument& doc_;
    int depth_ = 0;
    Where where_ = Where::Top;
    Member member_ = Member::None;
    bool inLevels_ = false;
    int versionKey_ = 0;
};

BenchDocument RapidRead(const std::string& text) {
    BenchDocument doc;
    RecordHandler handler(doc);
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    if (!reader.Parse(stream, handler)) std::abort();
    return doc;
}

// The same bytes as the mapper: non-ASCII text as \u escapes, whole doubles without a point.
std::string RapidWrite(const BenchDocument& doc, rapidjson::StringBuffer& buffer) {
    buffer.Clear();
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> w(buffer);
    w.StartObject();
    w.Key("Entries");
    w.StartArray();
    for (const BenchEntry& e : doc.Entries) {
        w.StartObject();
        w.Key("RequestTime");
        w.Int64(e.RequestTime);
        w.Key("URL");
        w.String(e.URL.data(), static_cast<rapidjson::SizeType>(e.URL.size()));
        w.Key("Score");
        if (e.Score == std::floor(e.Score) && std::fabs(e.Score) < 1e15) {
            w.Int64(static_cast<std::int64_t>(e.Score));
        } else {
            w.Double(e.Score);
        }
        w.Key("Count");
        w.Int(e.Count);
        w.Key("Sent");
        w.Bool(e.Sent);
        w.Key("Levels");
        w.StartArray();
        for (int level : e.Levels) w.Int(level);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.Key("Versions");
    w.StartObject();
    char key[16];
    for (const auto& [version, value] : doc.Versions) {
        const int length = std::snprintf(key, sizeof key, "%d", version);
        w.Key(key, static_cast<rapidjson::SizeType>(length));
        w.Int(value);
    }
    w.EndObject();
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

// Both sides must read the same records and write the same bytes, or the comparison means
// nothing.
void CheckSameAsRapid() {
    static const bool checked = [] {
        const auto ours = WJson::JsonMapper::ToObject<BenchDocument>(Text());
        if (!SameEntries(RapidRead(Text()), Document()) || !ours || !SameEntries(*ours, Document())) {
            std::fprintf(stderr, "JSON readers disagree on the records\n");
            std::abort();
        }
        rapidjson::StringBuffer buffer;
        if (RapidWrite(Document(), buffer) != Text()) {
            std::fprintf(stderr, "JSON writers disagree on the bytes\n");
            std::abort();
        }
        return true;
    }();
    benchmark::DoNotOptimize(checked);
}

void BM_JsonRead_RapidSaxRecords(benchmark::State& state) {
    CheckSameAsRapid();
    const std::string& text = Text();
    for (auto _ : state) {
        BenchDocument doc = RapidRead(text);
        benchmark::DoNotOptimize(doc);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_RapidSaxRecords);

void BM_JsonRead_RapidSaxNull(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        rapidjson::BaseReaderHandler<> handler;
        rapidjson::Reader reader;
        rapidjson::StringStream stream(text.c_str());
        benchmark::DoNotOptimize(reader.Parse(stream, handler));
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_RapidSaxNull);

void BM_JsonWrite_RapidWriter(benchmark::State& state) {
    CheckSameAsRapid();
    const BenchDocument& doc = Document();
    rapidjson::StringBuffer buffer;
    for (auto _ : state) {
        std::string text = RapidWrite(doc, buffer);
        benchmark::DoNotOptimize(text);
    }
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_RapidWriter);

#endif

} // namespace
