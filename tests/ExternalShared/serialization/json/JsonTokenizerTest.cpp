/*
 * Calls the static Write overloads of JsonTokenizer and compares the text they leave behind. The
 * writes append to one shared text that GetWriter empties and returns by reference. The order
 * therefore matters: a Host must exist, then GetWriter is called, then the writes.
 */
#include "ExternalShared/serialization/json/JsonTokenizer.h"

#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"
#include "Engine/loop/Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

using WJson::JsonTokenizer;

namespace {

struct TokenizerCase {
    const char* name;
    // A callable and not a value, because the argument's type picks the Write overload; a row can
    // also write twice, as Bools does.
    std::function<void()> write;
    std::string text;
};

class TokenizerWrites : public testing::TestWithParam<TokenizerCase> {
protected:
    // The fixture is built anew for each row, so the host lives exactly as long as that row's
    // test.
    Engine::Host host; // the shared text is the game's
};

TEST_P(TokenizerWrites, AppendsTheValueText) {
    // Taken before the write: calling GetWriter afterwards would empty the text that is to be
    // compared.
    std::string& text = JsonTokenizer::GetWriter();
    GetParam().write();
    EXPECT_EQ(text, GetParam().text);
}

// Constants at namespace scope can be used in the table's lambdas without a capture.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, TokenizerWrites,
    testing::Values(
        TokenizerCase{"Bools", [] { JsonTokenizer::Write(true); JsonTokenizer::Write(false); }, "truefalse"},
        TokenizerCase{"Ints", [] { JsonTokenizer::Write(-42); }, "-42"},
        TokenizerCase{"Long", [] { JsonTokenizer::Write(std::int64_t{-9000000000}); }, "-9000000000"},
        TokenizerCase{"ULong", [] { JsonTokenizer::Write(std::numeric_limits<std::uint64_t>::max()); },
                      "18446744073709551615"},
        TokenizerCase{"FloatThreeDecimals", [] { JsonTokenizer::Write(2.0f); }, "2.000"},
        TokenizerCase{"FloatRounded", [] { JsonTokenizer::Write(1.23456f); }, "1.235"},
        TokenizerCase{"FloatNonFiniteUnquoted",
                      [] { JsonTokenizer::Write(kNaN); JsonTokenizer::Write(-kInf); }, "NaN-Infinity"},
        TokenizerCase{"DoubleThreeDecimals", [] { JsonTokenizer::Write(1.5); }, "1.500"},
        TokenizerCase{"DoubleNegative", [] { JsonTokenizer::Write(-0.0625); }, "-0.063"},
        TokenizerCase{"DoubleLarge", [] { JsonTokenizer::Write(1e20); }, "100000000000000000000.000"},
        TokenizerCase{"StringEscapedInOrder", [] { JsonTokenizer::Write("ab\"c"); }, R"("ab\"c")"},
        TokenizerCase{"StringControlsAndNonAscii", [] { JsonTokenizer::Write("\n\x01\xC3\xA9/"); },
                      R"("\n\u0001\u00E9/")"},
        TokenizerCase{"NullString", [] { JsonTokenizer::Write(static_cast<const char*>(nullptr)); }, "null"},
        TokenizerCase{"Vector2", [] { JsonTokenizer::Write(Engine::Vector2(1, 2.5f)); },
                      R"({"x":1.000,"y":2.500})"},
        TokenizerCase{"Vector3", [] { JsonTokenizer::Write(Engine::Vector3(1, 2, 3)); },
                      R"({"x":1.000,"y":2.000,"z":3.000})"},
        TokenizerCase{"Vector4", [] { JsonTokenizer::Write(Engine::Vector4(1, 2, 3, 4)); },
                      R"({"x":1.000,"y":2.000,"z":3.000,"w":4.000})"},
        TokenizerCase{"Quaternion", [] { JsonTokenizer::Write(Engine::Quaternion(0, 0, 0, 1)); },
                      R"({"x":0.000,"y":0.000,"z":0.000,"w":1.000})"},
        TokenizerCase{"Rect", [] { JsonTokenizer::Write(Engine::Rect(1, 2, 3, 4)); },
                      R"({"x":1.000,"y":2.000,"width":3.000,"height":4.000})"}),
    [](const testing::TestParamInfo<TokenizerCase>& info) { return std::string(info.param.name); });

TEST(JsonTokenizer, GetWriterStartsTheTextOver) {
    Engine::Host host;
    JsonTokenizer::GetWriter();
    JsonTokenizer::Write(1);
    // The text holds "1" at this point, so an empty result shows that GetWriter cleared it.
    std::string& text = JsonTokenizer::GetWriter();
    EXPECT_EQ(text, "");
    JsonTokenizer::Write(2);
    // The reference taken before the write sees the new text, so it need not be fetched again.
    EXPECT_EQ(text, "2");
}

} // namespace
