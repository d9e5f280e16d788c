// Reading and writing JSON: the framework's reader, mapper and writer against nlohmann-json,
// RapidJSON at its best (its SSE2 scanning, exact doubles, a handler that uses every value;
// its SAX reader filling the same records, its writer making the same bytes) and (when
// installed) simdjson. Tokens are timed on four document shapes, the same bytes for both
// sides; every benchmark registers its types itself and checks its output before it reports.
#include "JsonShapes.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/json/JsonReader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#ifdef QUABB_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#ifdef QUABB_HAVE_RAPIDJSON
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One record of the bench document. Its members mix a 64-bit integer, text, a double, an int, a
// bool and a list, so a reader or writer has to handle each of these kinds.
struct BenchEntry {
    std::int64_t RequestTime = 0;
    std::string URL;
    double Score = 0;
    int Count = 0;
    bool Sent = false;
    std::vector<int> Levels;
};

// The root of the bench document. The map iterates in ascending key order, and RapidWrite writes
// the versions in that order.
struct BenchDocument {
    std::vector<BenchEntry> Entries;
    std::map<int, int> Versions;
};

// The names given here are the JSON member names. RecordHandler::Key compares against the same
// strings and RapidWrite writes them in the same order, so a change here has to be made there too,
// or CheckSameAsRapid fails.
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

// Another benchmark may reset the type registry, so each one registers its types again when
// they are gone.
void RegisterTypes() {
    if (Engine::Reflect::Registry::FindModule("JsonBench") == nullptr)
        Engine::Reflect::Registry::RegisterModule("JsonBench", &RegisterBenchTypes);
}

// Ends the whole program, so a benchmark with wrong output never gets to report a figure.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "JsonBench: %s\n", what);
    std::abort();
}

// About 1 MB of text: entries shaped like the analytics queue plus a version table.
const BenchDocument& Document() {
    // Built on the first call and shared from then on, so every check compares with the same
    // records.
    static const BenchDocument doc = [] {
        BenchDocument d;
        for (int i = 0; i < 6500; ++i) {
            BenchEntry e;
            // These values lie far above 2^53, where neighbouring doubles are 128 apart, so a
            // reader that passed them through a double would lose the low digits. Entry 1 holds
            // 638400000001234567.
            e.RequestTime = 638400000000000000 + std::int64_t{i} * 1234567;
            // The text ends in a two-byte UTF-8 character, so the escaping of non-ASCII text is
            // exercised in every entry.
            e.URL = "https://collect.example/p?v=1&t=event&ec=level&ea=finish&el=" + std::to_string(i) +
                    "&caf\xC3\xA9";
            // Steps of an eighth are exact in binary, so the records can be compared without a
            // tolerance. One score in eight is whole: entry 4 gives 1.0, which is written as 1 and
            // comes back as an integer, while entry 1 gives 0.625.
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

// Compares every member exactly, doubles included. The sizes are checked first, which keeps
// b.Entries[i] in range.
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

// The mapper's text of Document(), written once. It is the input of the record readers and the
// bytes that the mapper and RapidJSON writers must match. It registers the types itself, because
// some callers, such as the nlohmann-json benchmarks, don't.
const std::string& Text() {
    static const std::string text = [] {
        RegisterTypes();
        std::string written = WJson::JsonMapper::ToJson(Document());
        // A floor well below the expected size: it catches an empty or cut-off document before
        // anything is timed on it.
        if (written.size() < 500000) Fail("the bench document was not written");
        return written;
    }();
    return text;
}

// The documents the token benchmarks read, by their argument.
const std::string& Shape(std::int64_t which) {
    // All three shapes are built on the first call, whichever one is asked for. Being static, they
    // stay valid behind the returned references.
    static const std::string feed = JsonShapes::SocialFeed();
    static const std::string catalogue = JsonShapes::Catalogue();
    static const std::string outline = JsonShapes::GeoOutline();
    switch (which) {
    case 0: return feed;
    case 1: return catalogue;
    case 2: return outline;
    default: return Text();
    }
}

// The order follows the cases of Shape, with "bench" for its default. The argument has to be 0 to
// 3, which is what ShapeArgs hands out.
const char* ShapeName(std::int64_t which) {
    static const char* const names[] = {"feed", "catalogue", "outline", "bench"};
    return names[which];
}

// What a reader handed out, summed so that no value can be left unread.
struct Tally {
    // Counts every token, including keys, braces and brackets, which add to no other sum.
    std::size_t tokens = 0;
    std::int64_t integers = 0;
    double reals = 0;
    std::size_t textBytes = 0;
    std::size_t trues = 0;
    std::size_t nulls = 0;
    // Compares the sum of reals exactly too. That holds only when both sides read the same doubles
    // and add them in the same order.
    bool operator==(const Tally&) const = default;
};

// One full pass of JsonReader over the text. TallyHandler has to count in the same way, since
// BM_JsonTokens_Rapid compares the two tallies.
Tally OurTokens(const std::string& text) {
    Tally tally;
    WJson::JsonReader reader(text, WJson::JsonReader::Borrowed{});
    while (reader.Read()) {
        ++tally.tokens;
        switch (reader.Token()) {
        // Keys and string values share one sum, which takes the length of the decoded text and not
        // of its escaped form.
        case WJson::JsonToken::PropertyName:
        case WJson::JsonToken::String: tally.textBytes += reader.StringValue().size(); break;
        case WJson::JsonToken::Int: tally.integers += reader.IntValue(); break;
        case WJson::JsonToken::Long: tally.integers += reader.LongValue(); break;
        case WJson::JsonToken::Double: tally.reals += reader.DoubleValue(); break;
        case WJson::JsonToken::Boolean: tally.trues += reader.BoolValue() ? 1 : 0; break;
        case WJson::JsonToken::Null: ++tally.nulls; break;
        // Starts and ends of objects and arrays carry no value, so they only raise the token count
        // above.
        default: break;
        }
    }
    return tally;
}

// The size is always that of the mapper's text, even for writers whose own output has another
// length. The byte rates of the record benchmarks therefore rest on the same amount of data.
void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Text().size()));
    state.counters["MB"] = static_cast<double>(Text().size()) / 1e6;
}

// For benchmarks registered with ShapeArgs only, as the label comes from their first argument.
void SetShapeBytes(benchmark::State& state, const std::string& text, const Tally& tally) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetLabel(ShapeName(state.range(0)));
    state.counters["tokens"] = static_cast<double>(tally.tokens);
}

void ShapeArgs(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < 4; ++shape)
        b->Arg(shape);
}

void BM_JsonTokens_Ours(benchmark::State& state) {
    RegisterTypes();
    const std::string& text = Shape(state.range(0));
    // An untimed pass gives the sums that the last timed pass must repeat.
    const Tally expected = OurTokens(text);
    // Guards against a reader that stops early: it would look fast and still agree with itself.
    if (expected.tokens < 10000) Fail("too few tokens read");
    Tally tally;
    for (auto _ : state) {
        tally = OurTokens(text);
        benchmark::DoNotOptimize(tally);
    }
    if (!(tally == expected)) Fail("the token sums changed between runs");
    SetShapeBytes(state, text, tally);
}
BENCHMARK(BM_JsonTokens_Ours)->Apply(ShapeArgs);

void BM_JsonRead_Mapper(benchmark::State& state) {
    RegisterTypes();
    const std::string& text = Text();
    std::shared_ptr<BenchDocument> doc;
    for (auto _ : state) {
        doc = WJson::JsonMapper::ToObject<BenchDocument>(text);
        benchmark::DoNotOptimize(doc);
    }
    // Checked after the loop, so the comparison isn't timed. A null result counts as a failure as
    // well.
    if (!doc || !SameEntries(*doc, Document())) Fail("the mapper read other records");
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_Mapper);

void BM_JsonRead_Nlohmann(benchmark::State& state) {
    const std::string& text = Text();
    std::size_t entries = 0;
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        // The entry count is taken from the parsed tree for the check below; only the last
        // iteration's value is kept.
        entries = doc["Entries"].size();
        benchmark::DoNotOptimize(doc);
    }
    if (entries != Document().Entries.size()) Fail("nlohmann-json read other entries");
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_Nlohmann);

void BM_JsonWrite_Mapper(benchmark::State& state) {
    RegisterTypes();
    const BenchDocument& doc = Document();
    const std::string& expected = Text();
    std::string text;
    for (auto _ : state) {
        text = WJson::JsonMapper::ToJson(doc);
        benchmark::DoNotOptimize(text);
    }
    // The expected text came from the mapper itself, so this shows that its output is repeatable.
    // CheckSameAsRapid compares it with another writer.
    if (text != expected) Fail("the mapper wrote other bytes");
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_Mapper);

void BM_JsonWrite_Nlohmann(benchmark::State& state) {
    // Parsed before the loop, so only dump is timed.
    const nlohmann::json doc = nlohmann::json::parse(Text());
    std::string text;
    for (auto _ : state) {
        text = doc.dump();
        benchmark::DoNotOptimize(text);
    }
    // Bytes can't be compared here: nlohmann-json sorts object keys by default, and dump leaves
    // non-ASCII text as UTF-8 where the mapper writes escapes. Half the length is a rough check
    // that the document was written.
    if (text.size() < Text().size() / 2) Fail("nlohmann-json wrote too little");
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_Nlohmann);

#ifdef QUABB_HAVE_SIMDJSON
void BM_JsonRead_Simdjson(benchmark::State& state) {
    // simdjson needs spare bytes after the text, which padded_string provides. The copy is made
    // once, outside the timing.
    const simdjson::padded_string text(Text());
    simdjson::dom::parser parser;
    std::size_t entries = 0;
    for (auto _ : state) {
        // The parser is reused, so its buffers carry over between iterations. Each parse
        // invalidates the element of the one before, which is why doc lives only inside the loop
        // body.
        simdjson::dom::element doc = parser.parse(text);
        entries = simdjson::dom::array(doc["Entries"]).size();
        benchmark::DoNotOptimize(doc);
    }
    if (entries != Document().Entries.size()) Fail("simdjson read other entries");
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_Simdjson);

void BM_JsonWrite_Simdjson(benchmark::State& state) {
    const simdjson::padded_string text(Text());
    // The parser owns the storage that doc points into, so it has to stay alive and parse nothing
    // else while doc is in use.
    simdjson::dom::parser parser;
    const simdjson::dom::element doc = parser.parse(text);
    std::string out;
    for (auto _ : state) {
        out = simdjson::minify(doc);
        benchmark::DoNotOptimize(out);
    }
    if (out.size() < Text().size() / 2) Fail("simdjson wrote too little");
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_Simdjson);
#endif

#ifdef QUABB_HAVE_RAPIDJSON

// Our reader's doubles are exactly rounded, so the peer reads with its exact mode too.
constexpr unsigned kRapidFlags = rapidjson::kParseFullPrecisionFlag;

// RapidJSON's four integer events as one Integer(std::int64_t) of the handler.
template <class Handler> class IntegerEvents : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler> {
public:
    // RapidJSON picks the event by sign and size: 7 arrives as Uint, -7 as Int and a RequestTime
    // as Uint64. Without all four, some integers would go to the base class and never reach
    // Integer.
    bool Int(int value) { return Self().Integer(value); }
    bool Uint(unsigned value) { return Self().Integer(value); }
    bool Int64(std::int64_t value) { return Self().Integer(value); }
    bool Uint64(std::uint64_t value) { return Self().Integer(static_cast<std::int64_t>(value)); }

private:
    // The derived class is known at compile time, so no virtual call is needed. The cast is valid
    // only when Handler derives from IntegerEvents<Handler>.
    Handler& Self() { return static_cast<Handler&>(*this); }
};

// Every event and value summed as OurTokens sums them.
class TallyHandler : public IntegerEvents<TallyHandler> {
public:
    Tally tally;

    // Each event returns true to let the parse go on; false would stop it, and RapidTokens would
    // then fail.
    bool Null() {
        ++tally.tokens;
        ++tally.nulls;
        return true;
    }
    bool Bool(bool value) {
        ++tally.tokens;
        tally.trues += value ? 1 : 0;
        return true;
    }
    bool Double(double value) {
        ++tally.tokens;
        tally.reals += value;
        return true;
    }
    bool String(const char*, rapidjson::SizeType length, bool) { return Text(length); }
    bool Key(const char*, rapidjson::SizeType length, bool) { return Text(length); }
    bool StartObject() { return Structural(); }
    bool EndObject(rapidjson::SizeType) { return Structural(); }
    bool StartArray() { return Structural(); }
    bool EndArray(rapidjson::SizeType) { return Structural(); }
    bool Integer(std::int64_t value) {
        ++tally.tokens;
        tally.integers += value;
        return true;
    }

private:
    // Inside this class the name hides the free function Text(), so String and Key reach this
    // overload with their decoded length.
    bool Text(rapidjson::SizeType length) {
        ++tally.tokens;
        tally.textBytes += length;
        return true;
    }
    // An opening and a closing bracket count as one token each, as in OurTokens.
    bool Structural() {
        ++tally.tokens;
        return true;
    }
};

// StringStream reads up to the terminating null, which c_str() supplies. The handler is new for
// each call, so the sums start from zero.
Tally RapidTokens(const std::string& text) {
    TallyHandler handler;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    if (!reader.Parse<kRapidFlags>(stream, handler)) Fail("RapidJSON refused a document");
    return handler.tally;
}

void BM_JsonTokens_Rapid(benchmark::State& state) {
    const std::string& text = Shape(state.range(0));
    // Checked before the timing starts: equal sums show that both readers saw the same tokens and
    // values.
    if (!(RapidTokens(text) == OurTokens(text))) Fail("the readers disagree on the tokens");
    Tally tally;
    for (auto _ : state) {
        tally = RapidTokens(text);
        benchmark::DoNotOptimize(tally);
    }
    if (!(tally == OurTokens(text))) Fail("RapidJSON's token sums changed between runs");
    SetShapeBytes(state, text, tally);
}
BENCHMARK(BM_JsonTokens_Rapid)->Apply(ShapeArgs);

// RapidJSON's SAX events straight into the records, as a hand-written reader for this one
// document type would do it: the member is told apart by its key once, the value stored.
class RecordHandler : public IntegerEvents<RecordHandler> {
public:
    // Only a reference is kept, so the document must outlive the handler.
    explicit RecordHandler(BenchDocument& doc) : doc_(doc) {}

    bool StartObject() {
        ++depth_;
        // Depth 1 is the root object and depth 2 is either one entry or the Versions table, so
        // where_ is needed to tell them apart. The new record is then the one that back() refers
        // to.
        if (depth_ == 2 && where_ == Where::Entries) doc_.Entries.emplace_back();
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool StartArray() {
        // The array of Entries itself also comes through here. No member has been read by then, so
        // member_ is still None and the flag stays false.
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
            // A key of the root object selects the section that the following events belong to.
            where_ = key == "Entries" ? Where::Entries : key == "Versions" ? Where::Versions : Where::Top;
            return true;
        }
        if (where_ == Where::Versions) {
            // Version numbers are written as JSON keys, such as "17". The number is held until the
            // Integer event brings its value. The view has no terminating null, so atoi needs a
            // string copy.
            versionKey_ = std::atoi(std::string(key).c_str());
            return true;
        }
        // An entry's member is remembered until the next key, so the value events can switch on it
        // without comparing text again.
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
    bool Double(double value) {
        // Only fractional scores arrive here; whole ones such as 1 come through Integer.
        if (where_ == Where::Entries && member_ == Member::Score) doc_.Entries.back().Score = value;
        return true;
    }

    bool Integer(std::int64_t value) {
        // This test has to come first: member_ still holds the last entry's Levels when the
        // Versions table is read.
        if (where_ == Where::Versions) {
            doc_.Versions[versionKey_] = static_cast<int>(value);
            return true;
        }
        // Outside Versions, the integers of this document all sit inside an entry, and StartObject
        // has already added that entry, so back() has a record to refer to.
        BenchEntry& entry = doc_.Entries.back();
        // Handled before the switch, which has no case for Levels and would drop the numbers.
        if (inLevels_) {
            entry.Levels.push_back(static_cast<int>(value));
            return true;
        }
        switch (member_) {
        case Member::RequestTime: entry.RequestTime = value; break;
        // A whole score is written without a point, so it arrives as an integer and is turned back
        // into a double.
        case Member::Score: entry.Score = static_cast<double>(value); break;
        case Member::Count: entry.Count = static_cast<int>(value); break;
        default: break;
        }
        return true;
    }

private:
    enum class Where { Top, Entries, Versions };
    enum class Member { None, RequestTime, URL, Score, Count, Sent, Levels };

    BenchDocument& doc_;
    // Open objects only; arrays don't count, so an entry is at depth 2 although it sits inside the
    // Entries array.
    int depth_ = 0;
    Where where_ = Where::Top;
    Member member_ = Member::None;
    bool inLevels_ = false;
    int versionKey_ = 0;
};

// Handler, reader and document are new for each call, so no state is left over from an earlier
// parse.
BenchDocument RapidRead(const std::string& text) {
    BenchDocument doc;
    RecordHandler handler(doc);
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    if (!reader.Parse<kRapidFlags>(stream, handler)) Fail("RapidJSON refused the bench document");
    return doc;
}

// The same bytes as the mapper: non-ASCII text as \u escapes, whole doubles without a point.
std::string RapidWrite(const BenchDocument& doc, rapidjson::StringBuffer& buffer) {
    // Empties the buffer but keeps its memory, so repeated writes don't have to grow it again.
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
        // A score of 1.0 is written as 1 and 0.625 as it stands. The bound keeps the cast well
        // inside the range of int64.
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
        // An int takes at most 11 characters with its sign, so 16 bytes leave room for the
        // terminating null.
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
    // Runs on every call, as the registry may have been reset since, while the comparison below
    // runs once per program.
    RegisterTypes();
    static const bool checked = [] {
        const auto ours = WJson::JsonMapper::ToObject<BenchDocument>(Text());
        // RapidRead and the mapper are each compared with the original records, so two readers
        // sharing the same mistake wouldn't pass.
        if (!SameEntries(RapidRead(Text()), Document()) || !ours || !SameEntries(*ours, Document())) {
            Fail("the readers disagree on the records");
        }
        rapidjson::StringBuffer buffer;
        if (RapidWrite(Document(), buffer) != Text()) {
            Fail("the writers disagree on the bytes");
        }
        return true;
    }();
    benchmark::DoNotOptimize(checked);
}

void BM_JsonRead_RapidSaxRecords(benchmark::State& state) {
    CheckSameAsRapid();
    const std::string& text = Text();
    BenchDocument doc;
    for (auto _ : state) {
        // Assigning over the previous document also frees its records, so that cost is part of the
        // time.
        doc = RapidRead(text);
        benchmark::DoNotOptimize(doc);
    }
    if (!SameEntries(doc, Document())) Fail("RapidJSON read other records");
    SetBytes(state);
}
BENCHMARK(BM_JsonRead_RapidSaxRecords);

void BM_JsonWrite_RapidWriter(benchmark::State& state) {
    CheckSameAsRapid();
    const BenchDocument& doc = Document();
    // Shared by all iterations; after the first one, RapidWrite mostly reuses its memory. The
    // string it returns is still a fresh copy each time.
    rapidjson::StringBuffer buffer;
    std::string text;
    for (auto _ : state) {
        text = RapidWrite(doc, buffer);
        benchmark::DoNotOptimize(text);
    }
    // Only the last iteration's text is compared, and outside the timing.
    if (text != Text()) Fail("RapidJSON wrote other bytes");
    SetBytes(state);
}
BENCHMARK(BM_JsonWrite_RapidWriter);

#endif

} // namespace
