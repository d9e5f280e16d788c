/*
 * Exercises the reflection-driven JSON mapper in both directions: objects to text, text to
 * objects, the errors on the way, and round trips. Many cases sit in tables of a name, a function
 * and an expected result; the functions run only after the fixture has registered the record types
 * and reset the mapper. Importers, member lists, the writer and the records' static fields are
 * shared between tests, so a test that changes them relies on that reset. The later tests pin down
 * when a change to this shared state takes effect.
 */
#include "MapperFixtures.h"
#include "support/TempFolder.h"

#include "ExternalShared/serialization/json/JSONExtension.h"
#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace MapperTest;
using WJson::JsonException;
using WJson::JsonMapper;

namespace {

// Puts the shared state back before each test. The static fields are set by hand because reading
// text assigns to them: MarkedStaticsOnly leaves s_marked at 11 and total at 1, while the write
// cases expect 7 and 5.
class JsonMapperTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureRegistered();
        JsonMapper::ResetForTests();
        Members::s_marked = 7;
        Statics::total = 5;
        Base::baseStatic = 9;
    }
};

// Builds a linked chain from the tail forward, so the head has level 0 and the last node has level
// `levels - 1` and a null `next`. Chain(3) gives 0, 1, 2; Chain(0) gives null.
std::shared_ptr<Nested> Chain(int levels) {
    std::shared_ptr<Nested> head;
    for (int i = levels - 1; i >= 0; --i) {
        auto node = std::make_shared<Nested>();
        node->level = i;
        node->next = head;
        head = node;
    }
    return head;
}

// ---------------------------------------------------------------- writing

struct WriteCase {
    const char* name;
    // Held as a function because the table is built before any fixture runs. Calling ToJson
    // directly in the table would use the mapper before EnsureRegistered has run.
    std::function<std::string()> write;
    std::string json;
};

class MapperWrites : public JsonMapperTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(MapperWrites, WritesTheExpectedText) { EXPECT_EQ(GetParam().write(), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MapperWrites,
    testing::Values(
        // Fields only: public, then statics that are marked, then private ones that are marked.
        WriteCase{"MemberSelection", [] { return JsonMapper::ToJson(Members{}); },
                  R"({"a":1,"s_marked":7,"c":2})"},
        WriteCase{"SerializeStaticsClass", [] { return JsonMapper::ToJson(Statics{}); },
                  R"({"x":0,"total":5})"},
        WriteCase{"InheritedGroups", [] { return JsonMapper::ToJson(Derived{}); },
                  R"({"own":4,"basePublic":1,"baseStatic":9,"ownPrivate":5,"baseProtected":2})"},
        WriteCase{"DerivedThroughBasePointer",
                  [] {
                      // The pointer's static type is Base, yet the text must equal the one for a
                      // Derived written directly. The members are chosen by the object's run-time
                      // type.
                      const std::shared_ptr<Base> base = std::make_shared<Derived>();
                      return JsonMapper::ToJson(base);
                  },
                  R"({"own":4,"basePublic":1,"baseStatic":9,"ownPrivate":5,"baseProtected":2})"},
        WriteCase{"ListOfInts",
                  [] {
                      return JsonMapper::ToJson(std::vector<int>{1, 2, 3});
                  },
                  "[1,2,3]"},
        WriteCase{"WholeDoubleAndByte",
                  [] {
                      Values v;
                      v.d = 3.0;
                      v.byte = 200;
                      v.f = 1.5f;
                      const std::string text = JsonMapper::ToJson(v);
                      // Cuts two pieces out of the full text: everything before "s", and the 11
                      // characters of ,"byte":200. The whole double 3.0 comes out as 3, without a
                      // decimal point. If a byte of fewer digits were used, the count of 11 would
                      // have to shrink with it.
                      return text.substr(0, text.find(",\"s\"")) + text.substr(text.find(",\"byte\""), 11);
                  },
                  R"({"d":3,"f":1.5,"byte":200)"},
        WriteCase{
            "Dictionaries",
            [] {
                VexoBundleData data;
                data.OfflineBundleVersion = {{5, 1}, {12, 3}};
                return JsonMapper::ToJson(data);
            },
            R"({"OfflineBundleVersion":{"5":1,"12":3},"CurrentGameVersion":0,"CurrentBundleVersion":0})"},
        WriteCase{"EnumKeysAsNames",
                  [] {
                      // An enumeration used as a key is written by name, while one used as a value
                      // is written as its number, as "suit":2 shows in the test of every value
                      // kind.
                      return JsonMapper::ToJson(std::map<Suit, int>{{Suit::Spades, 2}, {Suit::Clubs, 3}});
                  },
                  R"({"Spades":2,"Clubs":3})"},
        WriteCase{"EscapeFlagWrapsNamesAndStrings",
                  [] {
                      // With the flag set, the quotes around names and strings come out with a
                      // backslash before them, so that the text can be placed inside another JSON
                      // string. Numbers have no quotes and are unchanged.
                      return JsonMapper::ToJson(AnalyticsEntry{5, "u"}, true);
                  },
                  R"({\"RequestTime\":5,\"URL\":\"u\"})"},
        WriteCase{"EmptyPointerIsNull", [] { return JsonMapper::ToJson(Nested{}); },
                  R"({"level":0,"next":null})"},
        // A negative 64-bit enumeration keeps its sign, so it reads back.
        WriteCase{"WideAndUnsignedEnums", [] { return JsonMapper::ToJson(Wides{}); },
                  R"({"wide":-2,"bits":2147483648})"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(JsonMapperTest, WritesEveryValueKind) {
    Values v;
    v.s = "hi";
    v.flag = true;
    v.big = 3000000000;
    v.ch = u'z';
    v.v2 = {1, 2};
    v.v3 = {1, 2, 3};
    v.r = {1, 2, 3, 4};
    v.col = {1, 0, 0, 1};
    v.list = {1, 2};
    v.byInt = {{5, "five"}};
    v.bySuit = {{Suit::Spades, 2}};
    v.suit = Suit::Clubs;
    v.maybe = 4;
    v.child = Chain(1);
    v.tags = {3, 1};
    v.tag.text = "t";
    v.small = 65535;
    // This is the largest unsigned 64-bit value. It does not fit a signed one, so a writer that
    // went through a signed 64-bit number would print -1 here.
    v.huge = 18446744073709551615ull;
    EXPECT_EQ(
        JsonMapper::ToJson(v),
        R"({"d":0,"f":0,"s":"hi","flag":true,"big":3000000000,"byte":0,"ch":"z","v2":{"x":1,"y":2},)"
        R"("v3":{"x":1,"y":2,"z":3},"r":{"x":1,"y":2,"width":3,"height":4},"col":{"r":1,"g":0,"b":0,"a":1},)"
        R"("list":[1,2],"byInt":{"5":"five"},"bySuit":{"Spades":2},"suit":2,"maybe":4,)"
        R"("child":{"level":0,"next":null},"tags":[1,3],"tag":{"text":"t"},"small":65535,)"
        R"("huge":18446744073709551615})");
}

TEST_F(JsonMapperTest, ValuesDeeperThanTenLevelsAreWrittenAsNull) {
    // The chain has levels 0 to 13. Levels 0 to 10 are written and 11 to 13 are dropped without an
    // error, so a deep object does not survive a round trip.
    const std::string text = JsonMapper::ToJson(*Chain(14));
    // The top object and ten nested ones are written; the eleventh below the top is null.
    std::size_t levels = 0;
    for (std::size_t at = text.find("\"level\""); at != std::string::npos;
         at = text.find("\"level\"", at + 1))
        ++levels;
    EXPECT_EQ(levels, 11u);
    EXPECT_NE(text.find(R"("level":10,"next":null})"), std::string::npos);
}

// Pretty printing is a setting on the writer that the calls share, so it must be switched off when
// the call ends. The plain write that follows would otherwise come out with line breaks and
// indents.
TEST_F(JsonMapperTest, PrettyPrintingEndsWithTheCall) {
    EXPECT_EQ(JsonMapper::ToJsonPretty(AnalyticsEntry{1, "u"}),
              "\n{\n \"RequestTime\": 1,\n \"URL\": \"u\"\n}");
    EXPECT_EQ(JsonMapper::ToJson(AnalyticsEntry{1, "u"}), R"({"RequestTime":1,"URL":"u"})");
}

TEST_F(JsonMapperTest, PrettyPrintingIsSwitchedOffAfterAFailedCall) {
    // A bare 5 makes the writer throw halfway through the pretty call. The setting must be undone
    // on that path as well, or the next plain list would be indented.
    EXPECT_THROW(JsonMapper::ToJsonPretty(5), JsonException);
    EXPECT_EQ(JsonMapper::ToJson(std::vector<int>{1}), "[1]");
}

TEST_F(JsonMapperTest, FromJsonReadsAFileAndSkipsTheByteOrderMark) {
    const TestSupport::TempFolder folder("json-mapper");
    const std::filesystem::path file = folder / "bom_test.json";
    {
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF"
            << R"({"RequestTime":9,"URL":"caf\u00e9"})";
    }
    const auto entry = Vexo::Extensions::JSONExtension::FromJson<AnalyticsEntry>(file.string());
    std::filesystem::remove(file);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->RequestTime, 9);
    EXPECT_EQ(entry->URL, "caf\xC3\xA9");
    EXPECT_THROW(Vexo::Extensions::JSONExtension::FromJson<AnalyticsEntry>(file.string()),
                 std::runtime_error);
}

// The writer accepts only an object or an array at the top. The failed call must not leave the
// shared writer in the middle of a text, which the empty list after it checks.
TEST_F(JsonMapperTest, ScalarAtTheTopIsRefusedByTheWriter) {
    EXPECT_THROW(JsonMapper::ToJson(5), JsonException);
    // The shared writer is usable again afterwards.
    EXPECT_EQ(JsonMapper::ToJson(std::vector<int>{}), "[]");
}

// ---------------------------------------------------------------- reading

template <class T> T Read(const std::string& json) {
    const std::shared_ptr<T> value = JsonMapper::ToObject<T>(json);
    // The mapper returns null when the text holds nothing that fits the type. Throwing makes the
    // test fail at that point instead of dereferencing null; ASSERT_NE cannot be used because this
    // function returns a value.
    if (value == nullptr) throw std::runtime_error("read nothing");
    return *value;
}

// Unlike a write case, a read case has no expected value beside it: `check` holds its own
// expectations, since one text may fill several members.
struct ReadCase {
    const char* name;
    std::function<void()> check;
};

class MapperReads : public JsonMapperTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(MapperReads, ReadsTheMembers) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MapperReads,
    testing::Values(
        ReadCase{"FieldsPropertiesAndMarkedPrivates",
                 [] {
                     // "b" is a property, so it sets the private b_ behind it, and "c" is a
                     // private field marked for use. The names "hidden", "ignored" and "kMax" are
                     // in the text too, but their members must keep 3, 4 and 99.
                     const Members m =
                         Read<Members>(R"({"a":5,"b":6,"c":7,"hidden":8,"ignored":9,"kMax":1})");
                     EXPECT_EQ(m.a, 5);
                     EXPECT_EQ(m.b_, 6);
                     EXPECT_EQ(m.c_, 7);
                     EXPECT_EQ(m.hidden_, 3);
                     EXPECT_EQ(m.ignored, 4);
                     EXPECT_EQ(Members::kMax, 99);
                 }},
        ReadCase{"MarkedStaticsOnly",
                 [] {
                     // The returned object is dropped on purpose, because the values land in the
                     // class's static fields. Unmarked or skipped statics keep what they had, even
                     // though the text names them.
                     Read<Members>(R"({"s_marked":11,"s_plain":12})");
                     EXPECT_EQ(Members::s_marked, 11);
                     EXPECT_EQ(Members::s_plain, 6);
                     Read<Statics>(R"({"total":1,"skipped":2})");
                     EXPECT_EQ(Statics::total, 1);
                     EXPECT_EQ(Statics::skipped, 8);
                 }},
        ReadCase{"RenameAndDelete",
                 [] {
                     // The text's "old" is stored in `score`, its new name. A deleted name is
                     // accepted and its value thrown away, so `gone` and the `score` of Deleting
                     // stay 0.
                     const Renamed r = Read<Renamed>(R"({"old":5,"gone":9})");
                     EXPECT_EQ(r.score, 5);
                     EXPECT_EQ(r.gone, 0);
                     EXPECT_EQ(Read<Deleting>(R"({"score":3})").score, 0);
                 }},
        ReadCase{"UnknownNamesSkippedWithTheirValues",
                 [] { EXPECT_EQ(Read<Members>(R"({"zzz":{"a":[1,{"b":[2]}],"c":{}},"a":3})").a, 3); }},
        ReadCase{"ArrayIntoNonCollectionIsSkipped",
                 [] {
                     const Members m = Read<Members>(R"({"a":[1,[2],{"q":3}],"c":9})");
                     // The 1 is the member's default, not the first element of the array. The
                     // whole array, with its nested list and object, is passed over, and "c" is
                     // still found after it.
                     EXPECT_EQ(m.a, 1);
                     EXPECT_EQ(m.c_, 9);
                 }},
        ReadCase{"ArrayIntoAHeldRecordGivesNone",
                 [] {
                     // An array where a pointer or an optional expects a single value leaves that
                     // member empty and raises no error. The nested [2] matters: its closing
                     // bracket must not be taken for the end of the outer array, or `after` would
                     // be lost.
                     const Holders h = Read<Holders>(
                         R"({"before":1,"child":[{"level":2}],"tag":[1,[2]],"number":[3],"after":4})");
                     EXPECT_EQ(h.before, 1);
                     EXPECT_EQ(h.child, nullptr);
                     EXPECT_FALSE(h.tag.has_value());
                     EXPECT_FALSE(h.number.has_value());
                     EXPECT_EQ(h.after, 4) << "the rest of the text still maps";
                     const Holders given = Read<Holders>(R"({"child":{"level":2},"tag":{"text":"t"}})");
                     ASSERT_NE(given.child, nullptr);
                     EXPECT_EQ(given.child->level, 2);
                     EXPECT_EQ(given.tag.value_or(Tag{}).text, "t");
                 }},
        ReadCase{"NumberConversions",
                 [] {
                     const Values v = Read<Values>(
                         R"({"d":3,"f":1.5,"big":3000000000,"byte":200,"small":65535,"huge":5000000000})");
                     EXPECT_EQ(v.d, 3.0);
                     EXPECT_EQ(v.f, 1.5f);
                     EXPECT_EQ(v.big, 3000000000);
                     EXPECT_EQ(v.byte, 200);
                     EXPECT_EQ(v.small, 65535);
                     EXPECT_EQ(v.huge, 5000000000ull);
                     // A large whole double is written as an integer beyond 32 bits.
                     EXPECT_EQ(Read<Values>(R"({"d":3000000000})").d, 3e9);
                 }},
        ReadCase{"NonFiniteTextIntoFloatingMembers",
                 [] {
                     // JSON has no number for these values, so they travel as quoted words. They
                     // must also work inside a nested value such as v2, not only in direct
                     // members.
                     const Values v =
                         Read<Values>(R"({"d":"NaN","f":"-Infinity","v2":{"x":"Infinity","y":1}})");
                     EXPECT_TRUE(std::isnan(v.d));
                     EXPECT_EQ(v.f, -std::numeric_limits<float>::infinity());
                     EXPECT_EQ(v.v2.x, std::numeric_limits<float>::infinity());
                 }},
        ReadCase{"TextImporters",
                 [] {
                     EXPECT_EQ(Read<Values>(R"({"s":5})").s, "5");
                     EXPECT_EQ(Read<Members>(R"({"a":"12"})").a, 12);
                     EXPECT_TRUE(Read<Values>(R"({"flag":"1"})").flag);
                     // Text becomes true only in the number form "1"; the word "true" in quotes
                     // gives false. The JSON literal true, without quotes, is a different path.
                     EXPECT_FALSE(Read<Values>(R"({"flag":"true"})").flag);
                     EXPECT_EQ(Read<Values>(R"({"f":"2.5"})").f, 2.5f);
                     EXPECT_EQ(Read<Values>(R"({"ch":"z"})").ch, u'z');
                 }},
        ReadCase{
            "CompactValuesThroughTheirFields",
            [] {
                const Values v = Read<Values>(
                    R"({"v3":{"x":1,"y":2,"z":3},"r":{"x":1,"y":2,"width":3,"height":4},"col":{"r":0.5}})");
                EXPECT_EQ(v.v3, Engine::Vector3(1, 2, 3));
                EXPECT_EQ(v.r.width, 3);
                EXPECT_EQ(v.r.height, 4);
                EXPECT_EQ(v.col.r, 0.5f);
                EXPECT_EQ(v.col.a, 0.0f); // a value starts from zero
            }},
        ReadCase{"DictionaryKeys",
                 [] {
                     // Keys are text in JSON and are converted to the map's key type. The key " 7"
                     // shows that a leading space is allowed, and an enumeration key may be a name
                     // or a number, so "2" becomes Clubs.
                     const Values v =
                         Read<Values>(R"({"byInt":{"5":"five"," 7":"seven"},"bySuit":{"Spades":2,"2":3}})");
                     EXPECT_EQ(v.byInt, (std::map<int, std::string>{{5, "five"}, {7, "seven"}}));
                     EXPECT_EQ(v.bySuit, (std::map<Suit, int>{{Suit::Spades, 2}, {Suit::Clubs, 3}}));
                 }},
        ReadCase{
            "Collections",
            [] {
                Values start;
                const Values v = Read<Values>(R"({"list":[],"tags":[3,1,3]})");
                EXPECT_TRUE(v.list.empty());
                EXPECT_EQ(v.tags, (std::set<int>{1, 3}));
                EXPECT_EQ(Read<Values>(R"({"list":[4,5]})").list, (std::vector<int>{4, 5}));
                EXPECT_EQ(*JsonMapper::ToObject<std::vector<int>>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
            }},
        ReadCase{"NumberListsKeepEveryElementInOrder",
                 [] {
                     // Longer than one gathering of numbers, with converted elements among them.
                     std::vector<int> expected;
                     std::string json = R"({"list":[)";
                     for (int i = 0; i < 70; ++i) {
                         expected.push_back(i);
                         // The condition holds for 5 and 38, so those two elements arrive as
                         // quoted text and go through an importer. They interrupt a run of plain
                         // numbers, and the order must stay 0 to 69 all the same.
                         json += (i > 0 ? "," : "") +
                                 (i % 33 == 5 ? "\"" + std::to_string(i) + "\"" : std::to_string(i));
                     }
                     EXPECT_EQ(Read<Values>(json + "]}").list, expected);

                     // Text cut off inside a list read in place leaves the numbers read before.
                     std::vector<int> target{9, 9, 9, 9};
                     WJson::JsonReader reader{std::string("[1,2,")};
                     EXPECT_THROW(
                         JsonMapper::ReadInto(reader, Engine::Reflect::TypeOf<std::vector<int>>(), &target),
                         JsonException);
                     // The four nines are gone although the read failed: a list read in place is
                     // replaced, not appended to, and the 1 and 2 read before the cut are kept. A
                     // caller that catches the exception must not expect its old contents back.
                     EXPECT_EQ(target, (std::vector<int>{1, 2}));
                 }},
        ReadCase{"EnumNullableAndImplicitConversion",
                 [] {
                     const Values v = Read<Values>(R"({"suit":1,"maybe":4,"tag":7})");
                     EXPECT_EQ(v.suit, Suit::Spades);
                     EXPECT_EQ(v.maybe, 4);
                     // Tag is a record, but the text gives a plain 7. The mapper finds a
                     // conversion from int to Tag and uses it, and that conversion produces "#7".
                     EXPECT_EQ(v.tag.text, "#7");
                 }},
        ReadCase{"WideAndUnsignedEnums",
                 [] {
                     // Writes the defaults, -2 and 2147483648, and reads them back. The first
                     // needs its sign kept and the second is one above the signed 32-bit maximum.
                     // The 5000000000 below needs more than 32 bits.
                     const Wides w = Read<Wides>(JsonMapper::ToJson(Wides{}));
                     EXPECT_EQ(w.wide, Wide::Low);
                     EXPECT_EQ(w.bits, Bits::Top);
                     EXPECT_EQ(Read<Wides>(R"({"wide":5000000000})").wide, Wide::High);
                 }},
        ReadCase{"NullIntoReferenceMembers",
                 [] {
                     const Values v = Read<Values>(R"({"child":{"level":1,"next":null},"s":null})");
                     ASSERT_NE(v.child, nullptr);
                     EXPECT_EQ(v.child->level, 1);
                     EXPECT_EQ(v.child->next, nullptr);
                     // A std::string cannot be null, so null becomes the empty string. A pointer
                     // member takes null as it is, while numbers and value records refuse it, as
                     // the error table shows.
                     EXPECT_EQ(v.s, "");
                 }},
        ReadCase{"SingleQuotesAndComments",
                 [] { EXPECT_EQ(Read<Members>("{ /* note */ 'a': 8 // end\n}").a, 8); }},
        ReadCase{"NothingToRead",
                 [] {
                     // None of these is an error: empty text, a scalar, and an array for a type
                     // that is not a collection all give null. Callers have to check the pointer
                     // as well as catch exceptions.
                     EXPECT_EQ(JsonMapper::ToObject<Members>(""), nullptr);
                     EXPECT_EQ(JsonMapper::ToObject<Members>("5"), nullptr);
                     EXPECT_EQ(JsonMapper::ToObject<Members>("[1]"), nullptr);
                 }}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The message of a JsonException, or the kind of the other error.
template <class T> std::string ErrorOf(const std::string& json) {
    // Turns the outcome into one string so that the table can compare it. JsonException keeps its
    // message; overflow and bad arguments are reduced to a word, since their texts are not part of
    // the check. Any other exception passes through and fails the test.
    try {
        JsonMapper::ToObject<T>(json);
    } catch (const JsonException& e) {
        return e.what();
    } catch (const std::overflow_error&) {
        return "overflow";
    } catch (const std::invalid_argument&) {
        return "argument";
    }
    return "no error";
}

struct ErrorCase {
    const char* name;
    std::function<std::string()> run;
    std::string error;
};

class MapperErrors : public JsonMapperTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(MapperErrors, FailsWithTheRightError) { EXPECT_EQ(GetParam().run(), GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MapperErrors,
    testing::Values(
        ErrorCase{"NullIntoInt", [] { return ErrorOf<Members>(R"({"a":null})"); },
                  "Can't assign null to an instance of type System.Int32"},
        ErrorCase{"NullIntoNullableInt", [] { return ErrorOf<Values>(R"({"maybe":null})"); },
                  "Can't assign null to an instance of type System.Nullable<System.Int32>"},
        ErrorCase{"NullIntoValueRecord", [] { return ErrorOf<Values>(R"({"v2":null})"); },
                  "Can't assign null to an instance of type Engine.Vector2"},
        ErrorCase{"NullIntoListElement", [] { return ErrorOf<Values>(R"({"list":[1,null]})"); },
                  "Can't assign null to an instance of type System.Int32"},
        ErrorCase{"BoolIntoInt", [] { return ErrorOf<Members>(R"({"a":true})"); },
                  "Can't assign value 'True' (type System.Boolean) to type System.Int32"},
        ErrorCase{"DoubleIntoInt", [] { return ErrorOf<Members>(R"({"a":1.5})"); },
                  "Can't assign value '1.5' (type System.Double) to type System.Int32"},
        ErrorCase{"StringIntoEnum", [] { return ErrorOf<Values>(R"({"suit":"Spades"})"); },
                  "Can't assign value 'Spades' (type System.String) to type MapperTest.Suit"},
        ErrorCase{"ByteOverflow", [] { return ErrorOf<Values>(R"({"byte":300})"); }, "overflow"},
        ErrorCase{"NegativeByte", [] { return ErrorOf<Values>(R"({"byte":-1})"); }, "overflow"},
        ErrorCase{"UnparsableIntText", [] { return ErrorOf<Members>(R"({"a":"x"})"); }, "argument"},
        ErrorCase{"IntTextOverflow", [] { return ErrorOf<Members>(R"({"a":"99999999999"})"); }, "overflow"},
        ErrorCase{"TwoCharacterChar", [] { return ErrorOf<Values>(R"({"ch":"ab"})"); }, "argument"},
        ErrorCase{"RepeatedDictionaryKey", [] { return ErrorOf<Values>(R"({"byInt":{"5":"a","5":"b"}})"); },
                  "argument"},
        ErrorCase{"BadIntKey", [] { return ErrorOf<Values>(R"({"byInt":{"x":"a"}})"); }, "argument"},
        ErrorCase{"BadEnumKey", [] { return ErrorOf<Values>(R"({"bySuit":{"Diamonds":1}})"); }, "argument"},
        ErrorCase{"DuplicateMemberNames", [] { return ErrorOf<Clash>(R"({"own":1})"); }, "argument"},
        ErrorCase{"CutText", [] { return ErrorOf<Members>(R"({"a":1)"); },
                  "Input doesn't evaluate to proper JSON text"},
        ErrorCase{"DeepUnknownValue",
                  [] {
                      // The brackets balance, so only the depth can be at fault: 600 levels
                      // against a limit of 512. The name "zzz" is unknown, which shows that the
                      // limit also holds for values that are merely skipped.
                      return ErrorOf<Members>(R"({"zzz":)" + std::string(600, '[') + std::string(600, ']') +
                                              "}");
                  },
                  "Input nests deeper than 512 levels"},
        ErrorCase{"DeepChain",
                  [] {
                      // Builds 1000 nested objects around a null, again well-formed apart from its
                      // depth. Here every level belongs to a known member, so the limit has to
                      // stop the mapper's own descent into `next`.
                      std::string json;
                      for (int i = 0; i < 1000; ++i)
                          json += R"({"next":)";
                      return ErrorOf<Nested>(json + "null" + std::string(1000, '}'));
                  },
                  "Input nests deeper than 512 levels"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- round trips and tables

TEST_F(JsonMapperTest, AnalyticsQueueRoundTrips) {
    AnalyticsHolder holder;
    // The first entry has a time far beyond 32 bits and a URL with quotes that must be escaped;
    // the second has a character outside ASCII. Writing the result again must give the same text,
    // which also covers what the field checks leave out.
    holder.Entries.push_back(
        std::make_shared<AnalyticsEntry>(AnalyticsEntry{638400000000000000, "https://h/x?v=1&t=\"q\""}));
    holder.Entries.push_back(std::make_shared<AnalyticsEntry>(AnalyticsEntry{1, "caf\xC3\xA9"}));
    const std::string text = Vexo::Extensions::JSONExtension::ToJson(holder);
    const auto back = Vexo::Extensions::JSONExtension::FromJsonString<AnalyticsHolder>(text);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Entries.size(), 2u);
    EXPECT_EQ(back->Entries[0]->RequestTime, 638400000000000000);
    EXPECT_EQ(back->Entries[0]->URL, holder.Entries[0]->URL);
    EXPECT_EQ(back->Entries[1]->URL, "caf\xC3\xA9");
    EXPECT_EQ(JsonMapper::ToJson(*back), text);
}

TEST_F(JsonMapperTest, BundleDataRoundTripsThroughTheTypeErasedEntry) {
    VexoBundleData data;
    data.OfflineBundleVersion = {{1, 4}, {20, 7}};
    data.CurrentGameVersion = 12;
    data.CurrentBundleVersion = 3;
    const auto& type = Engine::Reflect::TypeOf<VexoBundleData>();
    // This entry takes an untyped address and a type record, with nothing to tie the two together.
    // The caller must pass the type that the object really has, and the cast of the result below
    // is valid for the same reason: both use `type`.
    const std::string text = Vexo::Extensions::JSONExtension::ToJson(&data, type);
    const std::shared_ptr<void> back = Vexo::Extensions::JSONExtension::FromJsonString(text, type);
    ASSERT_NE(back, nullptr);
    const auto& copy = *static_cast<const VexoBundleData*>(back.get());
    EXPECT_EQ(copy.OfflineBundleVersion, data.OfflineBundleVersion);
    EXPECT_EQ(copy.CurrentGameVersion, 12);
    EXPECT_EQ(copy.CurrentBundleVersion, 3);
}

TEST_F(JsonMapperTest, EveryValueKindRoundTrips) {
    Values v;
    // This number and 0.1f have no exact binary form. The exact comparisons below hold only if the
    // writer prints enough digits to get the same bits back.
    v.d = -1234.5678;
    v.f = 0.1f;
    v.s = "x\ny";
    v.flag = true;
    v.big = -5;
    v.byte = 255;
    v.ch = u'\u00e9';
    v.v2 = {0.5f, -0.25f};
    v.list = {7};
    v.byInt = {{-1, "m"}};
    v.bySuit = {{Suit::Hearts, 0}};
    v.suit = Suit::Spades;
    v.maybe = -3; // an empty one is written as null, which a nullable member refuses
    v.child = Chain(3);
    v.tags = {9};
    v.tag.text = "t";
    v.small = 7;
    v.huge = 3000000000ull;
    const Values back = Read<Values>(JsonMapper::ToJson(v));
    EXPECT_EQ(back.d, v.d);
    EXPECT_EQ(back.f, v.f);
    EXPECT_EQ(back.s, v.s);
    EXPECT_EQ(back.big, v.big);
    EXPECT_EQ(back.byte, v.byte);
    EXPECT_EQ(back.ch, v.ch);
    EXPECT_EQ(back.v2, v.v2);
    EXPECT_EQ(back.list, v.list);
    EXPECT_EQ(back.byInt, v.byInt);
    EXPECT_EQ(back.bySuit, v.bySuit);
    EXPECT_EQ(back.suit, v.suit);
    EXPECT_EQ(back.maybe, -3);
    ASSERT_NE(back.child, nullptr);
    // Chain(3) has levels 0, 1 and 2, so two steps from the head reach the last node.
    EXPECT_EQ(back.child->next->next->level, 2);
    EXPECT_EQ(back.tags, v.tags);
    EXPECT_EQ(back.tag.text, "t");
    EXPECT_EQ(back.small, 7);
    EXPECT_EQ(back.huge, 3000000000ull);
}

TEST_F(JsonMapperTest, CustomImportersReplaceAndCanBeRemoved) {
    // Replaces the conversion from text to int with one that returns the length, so "abcd" becomes
    // 4. With the usual conversion this text would be an argument error.
    JsonMapper::RegisterImporter<std::string, std::int32_t>(
        [](const std::string& s) { return static_cast<std::int32_t>(s.size()); });
    EXPECT_EQ(Read<Members>(R"({"a":"abcd"})").a, 4);
    // Removes the usual text-to-int conversion together with the custom one, so even "12" is
    // refused now. Only a reset of the mapper brings it back.
    JsonMapper::UnregisterImporters();
    EXPECT_EQ(ErrorOf<Members>(R"({"a":"12"})"),
              "Can't assign value '12' (type System.String) to type System.Int32");
    // The built-in table stays.
    EXPECT_EQ(Read<Values>(R"({"byte":7})").byte, 7);
}

TEST_F(JsonMapperTest, MemberRecordsDescribeThemselves) {
    const auto& list = JsonMapper::GetTypeProperties(Engine::Reflect::TypeOf<Members>());
    // An ASSERT because the checks below index up to 3. The list leaves out `hidden`, `ignored`
    // and `s_plain`, which is why text that names them changes nothing.
    ASSERT_EQ(list.size(), 5u);
    std::string names;
    for (const auto& p : list)
        names += p.Info->name + " ";
    // Properties before fields; only the fields are ever written.
    EXPECT_EQ(names, "b a s_marked kMax c ");
    EXPECT_EQ(list[0].ToString(), "Info: b IsField: False IsLiteral: False Type: System.Int32 Token: 13");
    EXPECT_EQ(list[1].ToString(), "Info: a IsField: True IsLiteral: False Type: System.Int32 Token: 13");
    // Entry 3 is kMax. A constant is listed but marked as a literal, so reading does not assign to
    // it and writing leaves it out.
    EXPECT_TRUE(list[3].IsLiteral);
}

// Four threads write and read the same holder at once, 100 times each. The expected text is made
// first on one thread, so output that was mixed between threads shows as a mismatch. The holder
// itself is not changed while they run.
TEST_F(JsonMapperTest, SharedWriterIsSafeAcrossThreads) {
    AnalyticsHolder holder;
    for (int i = 0; i < 20; ++i) {
        std::string url = "u";
        url += std::to_string(i);
        holder.Entries.push_back(std::make_shared<AnalyticsEntry>(AnalyticsEntry{i, url}));
    }
    const std::string expected = JsonMapper::ToJson(holder);
    JsonMapper::ResetForTests(); // make the threads race to build the records too
    std::vector<std::thread> threads;
    // Atomic because all the workers add to it. It is read only after the joins, when no thread
    // can still change it.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                if (JsonMapper::ToJson(holder) != expected) ++mismatches;
                const auto back = JsonMapper::ToObject<AnalyticsHolder>(expected);
                if (back == nullptr || back->Entries.size() != 20) ++mismatches;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace

namespace {

// The mapper caches member lists taken from the type registry; a registry reset (which every
// test binary that registers its own types may do) must not leave it reading freed lists.
TEST_F(JsonMapperTest, ARegistryResetDropsTheMetadataBuiltFromIt) {
    // This first write makes the mapper build and keep its member list for AnalyticsEntry. Without
    // it the reset below would have no stored list to drop, and the test would prove nothing.
    EXPECT_EQ(JsonMapper::ToJson(AnalyticsEntry{1, "u"}), R"({"RequestTime":1,"URL":"u"})");
    Engine::Reflect::Registry::ResetForTests();
    Engine::Reflect::Registry::RegisterModule("MapperTestAgain", [](Engine::Reflect::ModuleBuilder& m) {
        m.Class<AnalyticsEntry>("AnalyticsEntry", "MapperTest").Field("URL", &AnalyticsEntry::URL);
    });
    // The type is now registered with URL alone. If the old list were still in use, RequestTime
    // would appear here, or the mapper would follow pointers into the registry's freed data.
    EXPECT_EQ(JsonMapper::ToJson(AnalyticsEntry{1, "u"}), R"({"URL":"u"})");
    Engine::Reflect::Registry::ResetForTests();
    // Puts back the record types that the tests in this binary share, after the reduced
    // registration has been cleared away.
    EnsureRegistered();
}

} // namespace

namespace {

// A read looks its records and importers up once and keeps them for that read only: what is
// registered, removed or reset between two reads shows in the second.
TEST_F(JsonMapperTest, ImportersChangedBetweenReadsAreUsedByTheNextRead) {
    const std::string text = R"({"a":"12","c":"345"})";
    EXPECT_EQ(Read<Members>(text).a, 12);
    JsonMapper::RegisterImporter<std::string, std::int32_t>(
        [](const std::string& s) { return static_cast<std::int32_t>(s.size()); });
    const Members sized = Read<Members>(text);
    // The importer now gives lengths: "12" is 2 long and "345" is 3. The same text gave 12 on the
    // read before, so nothing from that read was carried over.
    EXPECT_EQ(sized.a, 2);
    EXPECT_EQ(sized.c_, 3);
    JsonMapper::UnregisterImporters();
    EXPECT_EQ(ErrorOf<Members>(text), "Can't assign value '12' (type System.String) to type System.Int32");
    JsonMapper::ResetForTests();
    // The reset restores the usual conversions, so "345" is parsed as a number again; after
    // UnregisterImporters alone it was refused.
    EXPECT_EQ(Read<Members>(text).c_, 345);
}

// An importer that reads with the mapper itself, and one that registers another importer while
// a read is under way: the outer read keeps the tables it started with.
TEST_F(JsonMapperTest, ImportersMayUseTheMapperWhileItReads) {
    JsonMapper::RegisterImporter<std::string, std::int32_t>([](const std::string& s) {
        // Replaces the very importer that is running. The outer read must go on with the one it
        // began with, so this -1 may appear only in a later read.
        JsonMapper::RegisterImporter<std::string, std::int32_t>([](const std::string&) { return -1; });
        return Read<Members>(s).a + 100;
    });
    // Both values are JSON text inside strings. For "a" the importer reads the inner 5 and adds
    // 100, giving 105. By the time "c" is reached the replacement is registered, yet the result is
    // 106 and not -1.
    const Members m = Read<Members>(R"({"a":"{\"a\":5}","c":"{\"a\":6}"})");
    EXPECT_EQ(m.a, 105);
    EXPECT_EQ(m.c_, 106) << "the importer in use when the read started";
    EXPECT_EQ(Read<Members>(R"({"a":"x"})").a, -1);
}

// Has seventeen members, each a list of a different type. The nested lists add lookups of their
// own, as reading `q` goes through the types of `n` and `e` as well.
struct ManyLists {
    std::vector<std::int8_t> a;
    std::vector<std::uint8_t> b;
    std::vector<std::int16_t> c;
    std::vector<std::uint16_t> d;
    std::vector<std::int32_t> e;
    std::vector<std::uint32_t> f;
    std::vector<std::int64_t> g;
    std::vector<std::uint64_t> h;
    std::vector<float> i;
    std::vector<double> j;
    std::vector<char16_t> k;
    std::vector<std::string> l;
    std::vector<std::optional<int>> m;
    std::vector<std::vector<int>> n;
    std::vector<std::vector<double>> o;
    std::vector<std::vector<std::string>> p;
    std::vector<std::vector<std::vector<int>>> q;
};

// More list types in one read than the read keeps at hand: the rest are looked up each time.
TEST_F(JsonMapperTest, AReadMeetingManyTypesReadsThemAll) {
    // The type registry outlives the test, so a repeated run in the same process would register
    // the module twice. Asking the registry, rather than keeping a flag, also works after another
    // test has reset it.
    if (Engine::Reflect::Registry::FindModule("MapperManyLists") == nullptr) {
        Engine::Reflect::Registry::RegisterModule("MapperManyLists", [](Engine::Reflect::ModuleBuilder& m) {
            m.Class<ManyLists>("ManyLists", "MapperTest")
                .Field("a", &ManyLists::a)
                .Field("b", &ManyLists::b)
                .Field("c", &ManyLists::c)
                .Field("d", &ManyLists::d)
                .Field("e", &ManyLists::e)
                .Field("f", &ManyLists::f)
                .Field("g", &ManyLists::g)
                .Field("h", &ManyLists::h)
                .Field("i", &ManyLists::i)
                .Field("j", &ManyLists::j)
                .Field("k", &ManyLists::k)
                .Field("l", &ManyLists::l)
                .Field("m", &ManyLists::m)
                .Field("n", &ManyLists::n)
                .Field("o", &ManyLists::o)
                .Field("p", &ManyLists::p)
                .Field("q", &ManyLists::q);
        });
    }
    const std::string text = R"({"a":[-1],"b":[2],"c":[-3],"d":[4],"e":[5,6],"f":[7],"g":[8],"h":[9],)"
                             R"("i":[1.5],"j":[2.25],"k":["x"],"l":["y"],"m":[10],"n":[[11]],"o":[[12.5]],)"
                             R"("p":[["z"]],"q":[[[13],[14]]]})";
    // The first round builds the mapper's records for these types and the second finds them ready.
    // Both must give the same result.
    for (int round = 0; round < 2; ++round) {
        const auto lists = JsonMapper::ToObject<ManyLists>(text);
        ASSERT_NE(lists, nullptr);
        EXPECT_EQ(lists->q, (std::vector<std::vector<std::vector<int>>>{{{13}, {14}}}));
        // Compares all seventeen members at once. This works because the input has no spaces and
        // names the members in the order in which they were registered, which is the order the
        // writer uses.
        EXPECT_EQ(JsonMapper::ToJson(*lists), text);
    }
}

} // namespace
