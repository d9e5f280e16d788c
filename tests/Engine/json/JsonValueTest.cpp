#include "Engine/json/JsonValue.h"

#include <gtest/gtest.h>

#include <string>

using Engine::JsonValue;

namespace {

TEST(JsonValueTest, TextThatIsNotOneJsonValueIsRefusedWithAReason) {
    const char* cases[] = {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1} x", "'a'"};
    for (const char* text : cases) {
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

TEST(JsonValueTest, MembersKeepTheirOrderAndKindsAnswerTheirFallbacks) {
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
    copy.Set("a", 2);
    copy.Remove("z");
    EXPECT_EQ(copy.Dump(), R"({"a":2,"m":[true,null,2.5],"big":1.8446744073709552e+19})");
}

} // namespace
