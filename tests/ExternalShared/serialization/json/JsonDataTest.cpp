/*
 * Checks the untyped JSON tree: parsing text into it, reading and editing its nodes, and writing
 * it back. A node holds one kind of value at a time, and the accessors are strict about it, so a
 * wrong kind is an error and not a conversion. The kind also takes part in equality and in the
 * text forms. Containers remember the text they last wrote, so the edit tests write after each
 * change to prove that the stored text is dropped.
 */
#include "ExternalShared/serialization/json/JsonData.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

using WJson::JsonData;
using WJson::JsonMapper;
using WJson::JsonType;

namespace {

TEST(JsonData, ReadsATreeAndWritesItBack) {
    const std::string text = R"({"a":[1,3000000000,0.5,"s",true,null],"b":{"c":{}}})";
    const JsonData data = JsonMapper::ToObject(text);
    ASSERT_TRUE(data.IsObject());
    EXPECT_EQ(data.Count(), 2);
    const JsonData& a = data.At("a");
    EXPECT_EQ(a.At(0).GetInt(), 1);
    // 3000000000 is above the 32-bit limit of 2147483647, so the reader stores it as a long and
    // GetLong is the matching accessor; the small 1 before it is an int.
    EXPECT_EQ(a.At(1).GetLong(), 3000000000);
    EXPECT_EQ(a.At(2).GetDouble(), 0.5);
    EXPECT_EQ(a.At(3).GetString(), "s");
    EXPECT_TRUE(a.At(4).GetBoolean());
    EXPECT_EQ(a.At(5).GetJsonType(), JsonType::None);
    EXPECT_EQ(data.ToJson(), text);
}

// Containers nested in arrays: the end of an inner array must not end the outer one.
class JsonDataTexts : public testing::TestWithParam<std::string> {};

TEST_P(JsonDataTexts, ReadsAndWritesBackTheSameText) {
    EXPECT_EQ(JsonMapper::ToObject(GetParam()).ToJson(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Nesting, JsonDataTexts,
                         testing::Values("[[1],2]", "[[],[[]],3]", R"([{"a":[1]},[{"b":{}}],"c"])",
                                         R"({"a":[[1],[2,[3]]],"b":2})", "[null,[null],null]"));

TEST(JsonData, ReadsFromATextSource) {
    std::istringstream source(R"({"a":[1,2]})");
    const JsonData data = JsonMapper::ToObject(source);
    EXPECT_EQ(data.At("a").Count(), 2);
}

TEST(JsonData, RepeatedNameKeepsItsPlaceAndTakesTheLastValue) {
    const JsonData data = JsonMapper::ToObject(R"({"x":1,"y":2,"x":3})");
    // The second "x" replaces the value 1 with 3 but does not move the name behind "y".
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(data.At("x").GetInt(), 3);
}

TEST(JsonData, KindMismatchesAreErrors) {
    JsonData number(5);
    EXPECT_THROW(number.GetString(), std::logic_error);
    EXPECT_THROW(number.Add(JsonData(1)), std::logic_error);
    EXPECT_THROW(number.Set("a", JsonData(1)), std::logic_error);
    EXPECT_THROW(number.Count(), std::logic_error);
    // EXPECT_THROW also accepts derived types, and std::out_of_range and std::invalid_argument
    // both derive from std::logic_error. The checks up to here therefore accept either of them;
    // the two at the end ask for the narrower type.
    EXPECT_THROW(JsonData().At("missing"), std::logic_error);
    JsonData object;
    object.Set("a", JsonData(1));
    EXPECT_THROW(object.At("b"), std::out_of_range);
    EXPECT_THROW(object.Add("a", JsonData(2)), std::invalid_argument);
}

struct CastCase {
    const char* name;
    std::function<void(const JsonData&)> cast;
    std::string message;
};

class JsonDataCasts : public testing::TestWithParam<CastCase> {};

// Each case gets a boolean node, which is the wrong kind for the accessor it calls. Cases that
// need another kind ignore the argument and build their own from 1. The texts are compared
// exactly: casts say "Instance of JsonData", getters "JsonData instance".
TEST_P(JsonDataCasts, OtherKindsAreRefusedWithTheirMessage) {
    const JsonData boolean(true);
    try {
        GetParam().cast(boolean);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), GetParam().message.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JsonDataCasts,
    testing::Values(
        CastCase{"Double", [](const JsonData& d) { (void)static_cast<double>(d); },
                 "Instance of JsonData doesn't hold a double"},
        CastCase{"Int", [](const JsonData& d) { (void)static_cast<std::int32_t>(d); },
                 "Instance of JsonData doesn't hold an int"},
        CastCase{"Long", [](const JsonData& d) { (void)static_cast<std::int64_t>(d); },
                 "Instance of JsonData doesn't hold a long"},
        CastCase{"String", [](const JsonData& d) { (void)static_cast<std::string>(d); },
                 "Instance of JsonData doesn't hold a string"},
        CastCase{"GetDouble", [](const JsonData& d) { (void)d.GetDouble(); },
                 "JsonData instance doesn't hold a double"},
        CastCase{"GetInt", [](const JsonData& d) { (void)d.GetInt(); }, "JsonData instance doesn't hold an int"},
        CastCase{"GetLong", [](const JsonData& d) { (void)d.GetLong(); }, "JsonData instance doesn't hold a long"},
        CastCase{"GetString", [](const JsonData& d) { (void)d.GetString(); },
                 "JsonData instance doesn't hold a string"},
        CastCase{"GetBooleanOfInt", [](const JsonData&) { (void)JsonData(1).GetBoolean(); },
                 "JsonData instance doesn't hold a boolean"},
        CastCase{"CountOfScalar", [](const JsonData& d) { (void)d.Count(); },
                 "The JsonData instance has to be initialized first"},
        CastCase{"ScalarAsList", [](const JsonData&) { JsonData(1).Add(JsonData(2)); },
                 "Instance of JsonData is not a list"},
        CastCase{"ScalarAsDictionary", [](const JsonData&) { JsonData(1).Set("a", JsonData(2)); },
                 "Instance of JsonData is not a dictionary"}),
    [](const testing::TestParamInfo<CastCase>& info) { return std::string(info.param.name); });

TEST(JsonData, MatchingCastsGiveTheValue) {
    EXPECT_EQ(static_cast<double>(JsonData(0.5)), 0.5);
    EXPECT_EQ(static_cast<std::int32_t>(JsonData(7)), 7);
    EXPECT_EQ(static_cast<std::int64_t>(JsonData(std::int64_t{1} << 40)), std::int64_t{1} << 40);
    EXPECT_EQ(static_cast<std::string>(JsonData("s")), "s");
}

TEST(JsonData, EditsInvalidateTheCachedText) {
    JsonData list;
    list.Add(JsonData(1));
    EXPECT_EQ(list.ToJson(), "[1]");
    // The write above stored "[1]" in the list. If Add did not discard it, the next write would
    // return that old text without "two".
    list.Add(JsonData("two"));
    EXPECT_EQ(list.ToJson(), R"([1,"two"])");
    JsonData object;
    object.Set("b", JsonData(1));
    object.Insert(0, "a", JsonData(true));
    EXPECT_EQ(object.ToJson(), R"({"a":true,"b":1})");
    object.RemoveAt(0);
    EXPECT_EQ(object.ToJson(), R"({"b":1})");
    EXPECT_TRUE(object.Remove("b"));
    EXPECT_EQ(object.ToJson(), "{}");
}

TEST(JsonData, EqualityAndText) {
    EXPECT_TRUE(JsonData(2).Equals(JsonData(2)));
    // The same number held as an int and as a long is not equal, because the kinds differ.
    EXPECT_FALSE(JsonData(2).Equals(JsonData(std::int64_t{2})));
    JsonData list;
    list.SetJsonType(JsonType::Array);
    const JsonData same = list;
    EXPECT_TRUE(list.Equals(same));
    JsonData other;
    other.SetJsonType(JsonType::Array);
    // Arrays compare by identity, not by content. The copy shares its storage with `list` and is
    // equal, while `other` is just as empty but was built on its own.
    EXPECT_FALSE(list.Equals(other));
    EXPECT_EQ(JsonData(true).ToString(), "True");
    EXPECT_EQ(list.ToString(), "JsonData array");
    EXPECT_EQ(JsonData().ToString(), "Uninitialized JsonData");
}

TEST(JsonData, WritesIntoAValidatingWriterWithoutItsChecks) {
    WJson::JsonWriter writer;
    JsonData value(7);
    // The tree turns the writer's validation off for its own output and must turn it back on
    // afterwards, which the last check confirms.
    value.ToJson(writer); // a bare value would fail validation
    EXPECT_EQ(writer.ToString(), "7");
    EXPECT_TRUE(writer.Validate());
}

} // namespace
