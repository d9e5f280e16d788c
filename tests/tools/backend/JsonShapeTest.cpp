/*
 * Checks that CheckJsonShape sorts a text into the right JsonShapeFault, and that it agrees with
 * the real reader. A fixed table covers the accepted forms and the malformed or trailing ones,
 * generated nestings and flat lists sit one step on each side of the depth and element limits, and
 * the fuzz seeds are replayed last. That replay ties the check to Engine::JsonValue: a text the
 * check passes must also parse, while nothing is asked about texts it turns down.
 */
#include "support/FuzzCorpus.h"
#include "Engine/json/JsonValue.h"
#include "tools/backend/JsonShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using QuabbBackend::CheckJsonShape;
using QuabbBackend::JsonShapeFault;
using QuabbBackend::JsonShapeLimits;

struct ShapeCase {
    std::string text;
    JsonShapeFault expected;
};

TEST(JsonShape, TellsEachFault) {
    // TrailingBytes means that one complete value was read and something other than whitespace
    // follows it. "01" falls there because a JSON number ends after a leading 0, which leaves the
    // 1 over. The row with a NUL passes its length of 8 explicitly, seven characters and the NUL,
    // since a plain literal would stop before the NUL.
    const std::vector<ShapeCase> cases = {
        {R"({"a":1,"b":[true,false,null],"c":{"d":"e\"\\\/\b\f\n\r\t\u00e9"}})", JsonShapeFault::None},
        {" \t\r\n[1, -2.5e+3, 0, 0.0, 1E9, \"\"] \n", JsonShapeFault::None},
        {"{}", JsonShapeFault::None},
        {"[[],{},[{}]]", JsonShapeFault::None},
        {"\"text\"", JsonShapeFault::None},
        {"", JsonShapeFault::Malformed},
        {"{", JsonShapeFault::Malformed},
        {R"({"a" 1})", JsonShapeFault::Malformed},
        {R"({"a":1,})", JsonShapeFault::Malformed},
        {"[1,]", JsonShapeFault::Malformed},
        {R"({1:2})", JsonShapeFault::Malformed},
        {"[1}", JsonShapeFault::Malformed},
        {R"(["\x"])", JsonShapeFault::Malformed},
        {R"(["\u12G4"])", JsonShapeFault::Malformed},
        {"[\"a\nb\"]", JsonShapeFault::Malformed},
        {"[-]", JsonShapeFault::Malformed},
        {"[1.]", JsonShapeFault::Malformed},
        {"[1e]", JsonShapeFault::Malformed},
        {"[tru]", JsonShapeFault::Malformed},
        {std::string("{\"a\":1}\0", 8), JsonShapeFault::TrailingBytes},
        {"{} {}", JsonShapeFault::TrailingBytes},
        {"01", JsonShapeFault::TrailingBytes},
        {"[1]x", JsonShapeFault::TrailingBytes},
    };
    for (const ShapeCase& c : cases)
        EXPECT_EQ(CheckJsonShape(c.text), c.expected) << c.text;
}

TEST(JsonShape, DepthAndElementsStopAtTheirLimits) {
    JsonShapeLimits limits;
    limits.maxDepth = 70; // past one word of the container bits
    limits.maxElements = 10;
    const auto nested = [](std::size_t depth, char open, char close) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
        text += "0";
        text += std::string(depth, close);
        return text;
    };
    JsonShapeLimits deep;
    // Only the depth is set here. Under the ten-element limit above, the nested texts would run
    // out of elements before they reached level 71.
    deep.maxDepth = 70;
    EXPECT_EQ(CheckJsonShape(nested(70, '[', ']'), deep), JsonShapeFault::None);
    EXPECT_EQ(CheckJsonShape(nested(71, '[', ']'), deep), JsonShapeFault::TooDeep);
    EXPECT_EQ(CheckJsonShape(nested(70, '{', '}'), deep), JsonShapeFault::None);
    EXPECT_EQ(CheckJsonShape(nested(71, '{', '}'), deep), JsonShapeFault::TooDeep);
    // A body far deeper than any stack would take, answered without recursion.
    EXPECT_EQ(CheckJsonShape(std::string(1'000'000, '[')), JsonShapeFault::TooDeep);

    // Ten elements: the array and nine members; keys count as elements too.
    EXPECT_EQ(CheckJsonShape("[1,2,3,4,5,6,7,8,9]", limits), JsonShapeFault::None);
    EXPECT_EQ(CheckJsonShape("[1,2,3,4,5,6,7,8,9,0]", limits), JsonShapeFault::TooManyElements);
    // One object, five keys and five values make 11 elements, one over the limit. The four-member
    // object below makes 9.
    EXPECT_EQ(CheckJsonShape(R"({"a":1,"b":2,"c":3,"d":4,"e":5})", limits), JsonShapeFault::TooManyElements);
    EXPECT_EQ(CheckJsonShape(R"({"a":1,"b":2,"c":3,"d":4})", limits), JsonShapeFault::None);
}

// The fuzz target's seeds, as given and mutated: whatever the check lets through (in plain
// ASCII, which the reader takes without a question of encoding) the reader can read.
TEST(JsonShape, ReplaysTheJsonCorpus) {
    // A fixed seed gives the same mutations on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (auto seed : TestSupport::FuzzCorpusSeeds("json")) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::uint8_t> bytes = seed;
            // Round 0 replays the seed untouched; the other 49 rounds each mutate a new copy of
            // it.
            if (round > 0) TestSupport::MutateSeed(bytes, random, "{}[]\",:\\ 0", 0);
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; });
            if (ascii && CheckJsonShape(text) == JsonShapeFault::None) {
                EXPECT_TRUE(Engine::JsonValue::Parse(text).has_value()) << text;
            }
        }
    }
}

} // namespace
