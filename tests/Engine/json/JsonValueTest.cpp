/*
 * Feeds texts to JsonValue::Parse and checks both ways it can end: a value that keeps its members
 * in order, or a false result with a filled error string. Parse takes the error pointer and the
 * limits as optional arguments, so some tests run on the default limits and one sets its own. The
 * last tests read a parsed value back through the fallback getters and Dump, then edit a copy with
 * Set and Remove.
 */
#include "Engine/json/JsonValue.h"

#include <gtest/gtest.h>

#include <string>

using Engine::JsonValue;

namespace {

TEST(JsonValueTest, TextThatIsNotOneJsonValueIsRefusedWithAReason) {
    // The last three texts hold a zero byte and need an explicit length. Built from a plain
    // literal, the string would end at that byte, and the first two of them would shrink to the
    // valid text {"a":1}.
    const std::string cases[] = {"",
                                 "{",
                                 "{\"a\":}",
                                 "[1,2",
                                 "nul",
                                 "{\"a\":1} x",
                                 "'a'",
                                 std::string("{\"a\":1}\0", 8),
                                 std::string("{\"a\":1}\0{\"b\":2}", 15),
                                 std::string("[\"a\0\"]", 6)};
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(JsonValue::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(JsonValueTest, NestingIsLimited) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonValue::Parse(nested(100)));
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(nested(100000), &error));
    EXPECT_EQ(error, "nested too deeply");
}

TEST(JsonValueTest, NestingOfExactlyTheLimitReads) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The default limit is inclusive: 512 open brackets pass and one more is refused.
    EXPECT_TRUE(JsonValue::Parse(nested(512)));
    EXPECT_FALSE(JsonValue::Parse(nested(513)));
}

TEST(JsonValueTest, MemberAndValueCountsAreLimited) {
    Engine::JsonLimits limits;
    limits.maxMembers = 3;
    limits.maxValues = 6;
    std::string error;
    EXPECT_TRUE(JsonValue::Parse(R"({"a":1,"b":2,"c":3})", &error, limits));
    // Four members and their object make 5 values, still under the limit of 6, so it is the member
    // limit that refuses.
    EXPECT_FALSE(JsonValue::Parse(R"({"a":1,"b":2,"c":3,"d":4})", &error, limits));
    EXPECT_EQ(error, "too many members");
    // A repeated name is no new member.
    EXPECT_TRUE(JsonValue::Parse(R"({"a":1,"b":2,"c":3,"a":4})", &error, limits));
    // The outer array counts as a value too: five inner arrays make 6, which is allowed, and six
    // make 7.
    EXPECT_TRUE(JsonValue::Parse("[[],[],[],[],[]]", &error, limits));
    EXPECT_FALSE(JsonValue::Parse("[[],[],[],[],[],[]]", &error, limits));
    EXPECT_EQ(error, "too many values");
}

// Small objects find a repeated name by a scan, large ones by an index: both keep the first
// place and the last value, as the order-keeping tree did.
TEST(JsonValueTest, ARepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
    for (const int members : {3, 40}) {
        std::string text = "{";
        for (int i = 0; i < members; ++i)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // The loop leaves a trailing comma, which this repeated member uses up, so the text stays
        // valid.
        text += "\"k1\":\"last\"}";
        const auto value = JsonValue::Parse(text);
        ASSERT_TRUE(value) << members;
        ASSERT_EQ(value->AsObject().size(), static_cast<std::size_t>(members));
        EXPECT_EQ(value->AsObject()[1].first, "k1");
        EXPECT_EQ(value->Text("k1"), "last");
        EXPECT_EQ(value->AsObject().back().first, "k" + std::to_string(members - 1));
    }
}

TEST(JsonValueTest, MembersKeepTheirOrderAndKindsAnswerTheirFallbacks) {
    // The value of big is the largest unsigned 64-bit number. It is not kept as an integer, so
    // Dump writes it in floating-point form.
    const auto value = JsonValue::Parse(R"({"z":1,"a":"x","m":[true,null,2.5],"big":18446744073709551615})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Dump(), R"({"z":1,"a":"x","m":[true,null,2.5],"big":1.8446744073709552e+19})");
    EXPECT_EQ(value->Integer("z"), 1);
    EXPECT_EQ(value->Integer("a", -1), -1);
    EXPECT_EQ(value->Text("z", "none"), "none");
    EXPECT_EQ(value->Find("m")->AsArray().size(), 3u);
    EXPECT_FALSE(value->Find("big")->IsInteger());
    EXPECT_EQ(value->Find("missing"), nullptr);
    JsonValue copy = *value;
    // Setting a name that exists replaces the value where it stands: a stays ahead of m although
    // it turns from text into a number.
    copy.Set("a", 2);
    copy.Remove("z");
    EXPECT_EQ(copy.Dump(), R"({"a":2,"m":[true,null,2.5],"big":1.8446744073709552e+19})");
}

} // namespace
