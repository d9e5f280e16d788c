/*
 * Checks the reflection-driven JSON reader and writer. Register describes a few sample types once
 * per process, after which ToJson walks their fields and FromJson or FromJsonInto fills them from
 * text. The tests cover three things: the exact text written, what a read leaves alone, and which
 * texts are refused with JsonError. Parameterized suites list the refusals and the integer limits,
 * and a template helper sends map keys of various types there and back.
 */
#include "Engine/json/EngineJson.h"
#include "Engine/core/Vector2.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/ModuleBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace {

using Engine::Vector2;
using Engine::Reflect::MemberFlags;
namespace EJ = Engine::EngineJson;

enum class Mode : std::uint8_t { Easy, Hard };

struct Inner {
    int depth = 0;
    // Makes the type recursive, so that nested objects of real fields can be read to a chosen
    // depth.
    std::shared_ptr<Inner> next;
};

struct Saved {
    int version = 1;
};

// Shaped like a saved player record: scalars with defaults, a position, lists and maps.
struct Record : Saved {
    // The defaults are mostly not zero or empty, which lets a test tell a field that kept its
    // default from one that was cleared.
    int coins = 10;
    std::string name = "player";
    Vector2 pos{1, 2};
    std::vector<int> levels{1, 2};
    std::map<std::string, int> stats;
    std::optional<int> best;
    Mode mode = Mode::Easy;
    std::shared_ptr<Inner> inner;
    float ratio = 0.1f;
    std::uint8_t lives = 3;
    std::string cache = "not stored";
    static inline int shared = 0;
};

// Fields are written in the order they are registered here, with those of the base first. A field
// missing from this list, or flagged NotEngineJson, takes no part in the JSON.
void Register(Engine::Reflect::ModuleBuilder& m) {
    m.Enum<Mode>("Mode", "EngineJsonTest").Value("Easy", Mode::Easy).Value("Hard", Mode::Hard);
    m.Class<Inner>("Inner", "EngineJsonTest").Field("depth", &Inner::depth).Field("next", &Inner::next);
    m.Class<Saved>("Saved", "EngineJsonTest").Field("version", &Saved::version);
    m.Class<Record>("Record", "EngineJsonTest")
        .Base<Saved>()
        .Field("coins", &Record::coins)
        .Field("name", &Record::name)
        .Field("pos", &Record::pos)
        .Field("levels", &Record::levels)
        .Field("stats", &Record::stats)
        .Field("best", &Record::best)
        .Field("mode", &Record::mode)
        .Field("inner", &Record::inner)
        .Field("ratio", &Record::ratio)
        .Field("lives", &Record::lives)
        .Field("cache", &Record::cache, MemberFlags::NotEngineJson)
        .StaticField("shared", &Record::shared);
}

class EngineJsonTest : public testing::Test {
protected:
    void SetUp() override {
        using Engine::Reflect::Registry;
        // The registry outlives a single test, so each module is looked up and registered only if
        // absent. Register gives no description of Vector2 although Record holds one; the engine
        // module has to be present as well.
        if (Registry::FindModule(Engine::Reflect::kEngineModuleName) == nullptr)
            Engine::Reflect::RegisterEngineModule();
        if (Registry::FindModule("EngineJsonTest") == nullptr)
            Registry::RegisterModule("EngineJsonTest", &Register);
    }
};

TEST_F(EngineJsonTest, WritesFieldNamesInDeclarationOrderInheritedFirst) {
    Record r;
    r.stats["runs"] = 4;
    // Shows the form of each kind: whole floats keep a fraction (1.0), 0.1f is written as 0.1 and
    // not with the digits of its double value, enums are numbers, and empty holders are null.
    // Neither cache nor the static shared appears.
    EXPECT_EQ(EJ::ToJson(r),
              R"({"version":1,"coins":10,"name":"player","pos":{"x":1.0,"y":2.0},"levels":[1,2],)"
              R"("stats":{"runs":4},"best":null,"mode":0,"inner":null,"ratio":0.1,"lives":3})");
}

TEST_F(EngineJsonTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const Record r = EJ::FromJson<Record>(R"({"coins":25,"unknown":{"deep":[1,2,{"x":3}]},"pos":{"y":5}})");
    EXPECT_EQ(r.coins, 25);
    EXPECT_EQ(r.name, "player");
    // Merging goes down into nested objects: only y was given, so x keeps its default 1.
    EXPECT_EQ(r.pos, Vector2(1, 5));
    EXPECT_EQ(r.levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.version, 1);
}

// FromJsonInto works on an existing object, so coins stays at 99 and isn't put back to the default
// 10. Keys naming an excluded or a static field are skipped like unknown ones.
TEST_F(EngineJsonTest, OverwriteTouchesOnlyTheNamedFields) {
    Record r;
    r.coins = 99;
    r.cache = "kept";
    EJ::FromJsonInto(R"({"name":"x","cache":"ignored","shared":5})", r);
    EXPECT_EQ(r.name, "x");
    EXPECT_EQ(r.coins, 99);
    EXPECT_EQ(r.cache, "kept");
    EXPECT_EQ(Record::shared, 0);
}

// The values differ from the defaults, so a field that was silently skipped would show up.
TEST_F(EngineJsonTest, RoundTripsEveryFieldKind) {
    Record r;
    r.version = 3;
    r.coins = -7;
    r.name = "caf\xC3\xA9 \"q\"";
    r.pos = {0.5f, -0.25f};
    // An empty list must replace the default {1, 2} on reading, not leave it in place.
    r.levels = {};
    r.stats = {{"a", 1}, {"b", 2}};
    r.best = 12;
    r.mode = Mode::Hard;
    r.inner = std::make_shared<Inner>();
    r.inner->depth = 1;
    r.inner->next = std::make_shared<Inner>();
    // JSON has no number for infinity, so this needs a form of its own that the reader recognises.
    r.ratio = std::numeric_limits<float>::infinity();
    r.lives = 255;
    const Record back = EJ::FromJson<Record>(EJ::ToJson(r, true));
    EXPECT_EQ(back.version, 3);
    EXPECT_EQ(back.coins, -7);
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.pos, r.pos);
    EXPECT_TRUE(back.levels.empty());
    EXPECT_EQ(back.stats, r.stats);
    EXPECT_EQ(back.best, 12);
    EXPECT_EQ(back.mode, Mode::Hard);
    ASSERT_NE(back.inner, nullptr);
    ASSERT_NE(back.inner->next, nullptr);
    EXPECT_EQ(back.inner->depth, 1);
    EXPECT_EQ(back.ratio, r.ratio);
    EXPECT_EQ(back.lives, 255);
    // Comparing the texts also covers what the checks above leave out, such as the end of the
    // inner chain.
    EXPECT_EQ(EJ::ToJson(back), EJ::ToJson(r));
}

// Null has a meaning only for fields that can be empty. The optional and the pointer are cleared,
// while coins, a plain int, keeps its 10.
TEST_F(EngineJsonTest, NullEmptiesHoldersAndLeavesOtherFields) {
    Record r;
    r.best = 3;
    r.inner = std::make_shared<Inner>();
    EJ::FromJsonInto(R"({"best":null,"inner":null,"coins":null})", r);
    EXPECT_FALSE(r.best.has_value());
    EXPECT_EQ(r.inner, nullptr);
    EXPECT_EQ(r.coins, 10);
}

// Numbers are what ToJson writes; names are accepted on reading as well.
TEST_F(EngineJsonTest, EnumsReadFromNumbersOrNames) {
    EXPECT_EQ(EJ::FromJson<Record>(R"({"mode":1})").mode, Mode::Hard);
    EXPECT_EQ(EJ::FromJson<Record>(R"({"mode":"Hard"})").mode, Mode::Hard);
}

struct BadCase {
    const char* name;
    // A std::string rather than a C string, because some cases contain NUL characters.
    std::string text;
};

// Inherits the fixture so that the types are registered before each case runs.
class EngineJsonRefuses : public EngineJsonTest, public testing::WithParamInterface<BadCase> {};

TEST_P(EngineJsonRefuses, WithAJsonError) {
    Record r;
    EXPECT_THROW(EJ::FromJsonInto(GetParam().text, r), EJ::JsonError);
}

// Nesting counts from the outermost object: one object around 512 arrays makes 513 levels and is
// refused. The limit also applies below unknown keys, and 100000 brackets must end in an error,
// not exhaust the stack. Texts with a NUL pass their length explicitly, since the string would
// otherwise stop there.
INSTANTIATE_TEST_SUITE_P(
    Texts, EngineJsonRefuses,
    testing::Values(
        BadCase{"Empty", ""}, BadCase{"Cut", R"({"coins":1)"}, BadCase{"TrailingComma", R"({"coins":1,})"},
        BadCase{"NotJson", "coins=1"}, BadCase{"TopLevelArray", "[1,2]"},
        BadCase{"StringForInt", R"({"coins":"5"})"}, BadCase{"FractionForInt", R"({"coins":1.5})"},
        BadCase{"IntOutOfRange", R"({"coins":3000000000})"}, BadCase{"ByteOutOfRange", R"({"lives":256})"},
        BadCase{"NumberForString", R"({"name":5})"}, BadCase{"ObjectForList", R"({"levels":{}})"},
        BadCase{"UnknownEnumName", R"({"mode":"Medium"})"},
        BadCase{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')},
        BadCase{"DeepInUnknownKey", R"({"x":)" + std::string(600, '[') + std::string(600, ']') + "}"},
        // The whole text must be JSON: a NUL does not end it.
        BadCase{"GarbageAfterNul", std::string("{\"coins\":1}\0{garbage", 19)},
        BadCase{"NulAtTheEnd", std::string("{}\0", 3)},
        BadCase{"NulInAString", std::string("{\"name\":\"a\0b\"}", 14)},
        BadCase{"TextAfterTheValue", R"({"coins":1} {"coins":2})"},
        BadCase{"OneLevelTooDeep", R"({"x":)" + std::string(512, '[') + std::string(512, ']') + "}"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Whole numbers written with a fraction or exponent, at the edges of the integer types.
struct EdgeCase {
    const char* name;
    // Hides the integer type, which differs from case to case, behind one callable.
    std::function<void()> read;
    bool fits;
};

class EngineJsonIntegerEdges : public EngineJsonTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EngineJsonIntegerEdges, ReadsOnlyWhatFits) {
    if (GetParam().fits) {
        EXPECT_NO_THROW(GetParam().read());
    } else {
        EXPECT_THROW(GetParam().read(), EJ::JsonError);
    }
}

// Captures the text by value because the read runs long after this call has returned.
template <class I> std::function<void()> ReadList(std::string text) {
    return [text] { EJ::FromJson<std::vector<I>>(text); };
}

// The upper limits are the delicate ones. 2^63 - 1 has no exact double and rounds to 2^63, so
// comparing against the converted maximum would let 2^63 through. The lower limit -2^63 is exact
// and fits. Converting a double that is out of range, such as 1e300, is undefined in C++, so the
// check must come before the cast.
INSTANTIATE_TEST_SUITE_P(
    Numbers, EngineJsonIntegerEdges,
    testing::Values(
        EdgeCase{"Int64TwoToThe63", ReadList<std::int64_t>("[9223372036854775808.0]"), false},
        EdgeCase{"Int64MinusTwoToThe63", ReadList<std::int64_t>("[-9.223372036854775808e18]"), true},
        EdgeCase{"UInt64TwoToThe64", ReadList<std::uint64_t>("[1.8446744073709551616e19]"), false},
        EdgeCase{"UInt64Negative", ReadList<std::uint64_t>("[-1.0]"), false},
        EdgeCase{"Int32Max", ReadList<std::int32_t>("[2147483647.0]"), true},
        EdgeCase{"Int32AboveMax", ReadList<std::int32_t>("[2147483648.0]"), false},
        EdgeCase{"Int32Huge", ReadList<std::int32_t>("[1e300]"), false}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Every key kind that is not a text is written as its value's JSON text; it must read back.
template <class K> void ExpectKeysRoundTrip(std::initializer_list<K> keys) {
    std::map<K, int> map;
    int n = 0;
    for (const K& key : keys)
        map[key] = ++n;
    const std::string text = EJ::ToJson(map);
    // Catches the error to report the offending text, which a bare exception would not show.
    try {
        const auto back = EJ::FromJson<std::map<K, int>>(text);
        EXPECT_EQ(back, map) << text;
    } catch (const EJ::JsonError& e) {
        ADD_FAILURE() << text << ": " << e.what();
    }
}

TEST_F(EngineJsonTest, MapKeysReadBackAsWritten) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Object keys in JSON are strings, so numbers must be read back out of text, including the
    // infinities.
    ExpectKeysRoundTrip<float>({0.1f, -2.5f, 3.0f, 1e30f, 0.0f, inf, -inf});
    ExpectKeysRoundTrip<double>({0.1, -1e-300, 2.0, 12345678.9, std::numeric_limits<double>::infinity()});
    ExpectKeysRoundTrip<bool>({true, false});
    ExpectKeysRoundTrip<std::int64_t>({-5, 0, std::numeric_limits<std::int64_t>::max()});
    ExpectKeysRoundTrip<std::uint64_t>({std::numeric_limits<std::uint64_t>::max()});
    // The character '1' could be mistaken for a number when it is read back.
    ExpectKeysRoundTrip<char16_t>({u'1', u'a', u'\u00e9'});
    ExpectKeysRoundTrip<Mode>({Mode::Easy, Mode::Hard});
}

TEST_F(EngineJsonTest, ARepeatedKeyKeepsItsLastValue) {
    const Record r = EJ::FromJson<Record>(R"({"coins":1,"name":"a","coins":7})");
    EXPECT_EQ(r.coins, 7);
}

// One object and 511 arrays make exactly 512 levels, the deepest that is accepted.
TEST_F(EngineJsonTest, ExactlyTheDepthLimitReads) {
    Record r;
    EXPECT_NO_THROW(EJ::FromJsonInto(R"({"x":)" + std::string(511, '[') + std::string(511, ']') + "}", r));
}

// Nests objects that are really built, not skipped under an unknown key: the outer brace plus 200
// inner ones need 201 closing braces and give a chain of 200 Inner objects ending in null.
TEST_F(EngineJsonTest, NestingUpToTheLimitReads) {
    std::string text = R"({"inner":)";
    for (int i = 0; i < 200; ++i)
        text += R"({"next":)";
    text += "null" + std::string(201, '}');
    const Record r = EJ::FromJson<Record>(text);
    ASSERT_NE(r.inner, nullptr);
}

} // namespace
