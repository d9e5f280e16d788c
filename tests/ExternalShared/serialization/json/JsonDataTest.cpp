#include "ExternalShared/serialization/json/JsonData.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/json/JsonWriter.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(a.At(1).GetLong(), 3000000000);
    EXPECT_EQ(a.At(2).GetDouble(), 0.5);
    EXPECT_EQ(a.At(3).GetString(), "s");
    EXPECT_TRUE(a.At(4).GetBoolean());
    EXPECT_EQ(a.At(5).GetJsonType(), JsonType::None);
    EXPECT_EQ(data.ToJson(), text);
}

TEST(JsonData, RepeatedNameKeepsItsPlaceAndTakesTheLastValue) {
    const JsonData data = JsonMapper::ToObject(R"({"x":1,"y":2,"x":3})");
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(data.At("x").GetInt(), 3);
}

TEST(JsonData, KindMismatchesAreErrors) {
    JsonData number(5);
    EXPECT_THROW(number.GetString(), std::logic_error);
    EXPECT_THROW(number.Add(JsonData(1)), std::logic_error);
    EXPECT_THROW(number.Set("a", JsonData(1)), std::logic_error);
    EXPECT_THROW(number.Count(), std::logic_error);
    EXPECT_THROW(JsonData().At("missing"), std::logic_error);
    JsonData object;
    object.Set("a", JsonData(1));
    EXPECT_THROW(object.At("b"), std::out_of_range);
    EXPECT_THROW(object.Add("a", JsonData(2)), std::invalid_argument);
}

TEST(JsonData, EditsInvalidateTheCachedText) {
    JsonData list;
    list.Add(JsonData(1));
    EXPECT_EQ(list.ToJson(), "[1]");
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
    EXPECT_FALSE(JsonData(2).Equals(JsonData(std::int64_t{2})));
    JsonData list;
    list.SetJsonType(JsonType::Array);
    const JsonData same = list;
    EXPECT_TRUE(list.Equals(same));
    JsonData other;
    other.SetJsonType(JsonType::Array);
    EXPECT_FALSE(list.Equals(other));
    EXPECT_EQ(JsonData(true).ToString(), "True");
    EXPECT_EQ(list.ToString(), "JsonData array");
    EXPECT_EQ(JsonData().ToString(), "Uninitialized JsonData");
}

TEST(JsonData, WritesIntoAValidatingWriterWithoutItsChecks) {
    WJson::JsonWriter writer;
    JsonData value(7);
    value.ToJson(writer); // a bare value would fail validation
    EXPECT_EQ(writer.ToString(), "7");
    EXPECT_TRUE(writer.Validate());
}

} // namespace
