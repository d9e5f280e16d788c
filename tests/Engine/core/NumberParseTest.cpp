/*
 * Checks which texts the number parsers accept, what value they give, and that a refused text
 * leaves the output variable untouched. Tables of text and optional result go through one helper
 * for the integer, double and float parsers, in strict or whitespace-tolerant style. Zero signs
 * and NaN are checked by hand, because equality cannot tell them apart. The decimal-only double
 * parser is also compared directly with the checked one.
 */
#include "Engine/core/NumberParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using Engine::ParseStyle;

// nullopt: the text must be refused.
template <class T>
struct ParseCase {
    const char* text;
    // An optional keeps a refusal apart from a valid zero: "-0" expects 0, while "-" expects
    // nullopt.
    std::optional<T> expected;
};

// T is named at the call because it cannot be deduced from nested braces. The style is passed on
// explicitly, since a default argument is lost when a function is called through a pointer.
template <class T, class Parse>
void CheckCases(std::initializer_list<ParseCase<T>> cases, Parse parse, ParseStyle style = ParseStyle::Strict) {
    for (const ParseCase<T>& c : cases) {
        // 42 is not an expected result in any table, so finding it after a call means that the
        // parser did not write.
        const T sentinel = T(42);
        T value = sentinel;
        const bool ok = parse(c.text, value, style);
        if (c.expected) {
            EXPECT_TRUE(ok) << '"' << c.text << '"';
            // Equality treats 0.0 and -0.0 as the same, and NaN would not match itself, so rows
            // cannot express either of those checks.
            EXPECT_EQ(value, *c.expected) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(ok) << '"' << c.text << '"';
            EXPECT_EQ(value, sentinel) << "a refused text must leave the result alone: \"" << c.text << '"';
        }
    }
}

// The two limits differ in magnitude: 2147483648 is refused without a minus sign and accepted with
// one. The 23-digit text is too long even for a 64-bit accumulator, so overflow has to be noticed
// while digits are read. One sign and leading zeros are allowed; spaces, points, exponents, hex
// prefixes and separators are not.
TEST(NumberParseTest, Int32AcceptsOnlyWholeSignedDecimalsInRange) {
    CheckCases<std::int32_t>(
        {
            {"0", 0},
            {"-42", -42},
            {"+7", 7},
            {"-0", 0},
            {"+0", 0},
            {"007", 7},
            {"2147483647", 2147483647},
            {"-2147483648", std::numeric_limits<std::int32_t>::min()},
            {"2147483648", std::nullopt},
            {"-2147483649", std::nullopt},
            {"99999999999999999999999", std::nullopt},
            {"", std::nullopt},
            {"-", std::nullopt},
            {"+", std::nullopt},
            {"+-1", std::nullopt},
            {"--1", std::nullopt},
            {" 1", std::nullopt},
            {"1 ", std::nullopt},
            {"1.0", std::nullopt},
            {"1e3", std::nullopt},
            {"0x10", std::nullopt},
            {"1,000", std::nullopt},
        },
        Engine::TryParseInt32);
}

// Whitespace is skipped at the two ends only. A gap after the sign, inside the number or before
// the exponent still refuses the text, and so does whitespace with no number.
TEST(NumberParseTest, WhitespaceIsAcceptedOnlyWhenAsked) {
    CheckCases<std::int32_t>({{" 12\t", 12},
                              {"\n-3\r\n", -3},
                              {"\v7\f", 7},
                              {"   ", std::nullopt},
                              {"1 2", std::nullopt},
                              {"- 5", std::nullopt},
                              {"+ 5", std::nullopt}},
                             Engine::TryParseInt32, ParseStyle::AllowWhitespace);
    CheckCases<double>({{" 1.5 ", 1.5}, {"\t", std::nullopt}, {"- 1.5", std::nullopt}, {"1.5 e3", std::nullopt}},
                       Engine::TryParseDouble, ParseStyle::AllowWhitespace);
    // With no style given, the helper asks for strict parsing, which refuses the same kind of
    // padding.
    CheckCases<double>({{" 1.5", std::nullopt}, {"1.5\n", std::nullopt}}, Engine::TryParseDouble);
}

TEST(NumberParseTest, Int64AndUInt64ReportOverflow) {
    // 18446744073709551616 is 2 to the power 64 and would wrap to exactly 0 in 64 bits, so
    // unchecked arithmetic would take it for a valid zero.
    CheckCases<std::int64_t>(
        {
            {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
            {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
            {"9223372036854775808", std::nullopt},
            {"-9223372036854775809", std::nullopt},
            {"18446744073709551616", std::nullopt},
        },
        Engine::TryParseInt64);
    // A minus sign is accepted when the value is zero, but "-1" is refused instead of wrapping to
    // the largest value.
    CheckCases<std::uint64_t>(
        {
            {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
            {"+5", 5},
            {"-0", 0},
            {"18446744073709551616", std::nullopt},
            {"-1", std::nullopt},
            {"-", std::nullopt},
        },
        Engine::TryParseUInt64);
}

// Too large is a refusal, while too small succeeds with zero. The digits and the exponent count
// together: 1e21 written out with e300 is 1e321 and overflows, although e300 alone would fit. An
// exponent too long for an integer must still keep its direction, and a zero mantissa gives zero
// whatever the exponent. The words Infinity and NaN are accepted, but forms that strtod also
// takes, such as inf, nan(1) and 0x1p3, are not.
TEST(NumberParseTest, DoubleOverflowFailsAndUnderflowReadsAsZero) {
    CheckCases<double>(
        {
            {"1.5", 1.5},
            {"-2e3", -2000.0},
            {"1E-05", 1e-05},
            {".5", 0.5},
            {"5.", 5.0},
            {"+3", 3.0},
            {"1.7976931348623157e308", std::numeric_limits<double>::max()},
            {"4.9e-324", std::numeric_limits<double>::denorm_min()},
            {"1e-400", 0.0},
            {"0.0000000000000000000000000000001e-300", 0.0},
            {"1e309", std::nullopt},
            {"1e400", std::nullopt},
            {"-1e309", std::nullopt},
            {"1.7976931348623159e308", std::nullopt},
            {"1000000000000000000000e300", std::nullopt},
            {"1e99999999999999999999", std::nullopt},
            {"1e-99999999999999999999", 0.0},
            {"0e99999", 0.0},
            {"Infinity", std::numeric_limits<double>::infinity()},
            {"-infinity", -std::numeric_limits<double>::infinity()},
            {"+Infinity", std::numeric_limits<double>::infinity()},
            {"inf", std::nullopt},
            {"nan(1)", std::nullopt},
            {"-NaN", std::nullopt},
            {"", std::nullopt},
            {".", std::nullopt},
            {"-", std::nullopt},
            {"1e", std::nullopt},
            {"e5", std::nullopt},
            {"0x1p3", std::nullopt},
            {"1,5", std::nullopt},
            {"1.5.2", std::nullopt},
            {"--1", std::nullopt},
            {"+-1", std::nullopt},
            {"1e5-3", std::nullopt},
        },
        Engine::TryParseDouble);

    // The variable starts at 1 so that an unwritten result shows. The sign bit is tested
    // separately because -0.0 == 0.0 is true.
    double negativeTiny = 1;
    ASSERT_TRUE(Engine::TryParseDouble("-1e-400", negativeTiny));
    EXPECT_EQ(negativeTiny, 0.0);
    EXPECT_TRUE(std::signbit(negativeTiny));

    double negativeZero = 1;
    ASSERT_TRUE(Engine::TryParseDouble("-0", negativeZero));
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero));

    // NaN is unequal to itself, so it needs isnan instead of a table row.
    double nan = 0;
    ASSERT_TRUE(Engine::TryParseDouble("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
}

// The unchecked form gives what the checked one gives for every decimal text, and a plain
// refusal (never a fault or a stray value) for the texts it is not meant for.
TEST(NumberParseTest, DecimalDoubleMatchesTheCheckedParse) {
    // The list mixes accepted, overflowing and underflowing texts. 9007199254740993 is 2^53 + 1,
    // halfway between two doubles, so both parsers must break the tie in the same way.
    for (const char* text : {"0", "-0", "1.5", "-2e3", "1E-05", "1.7976931348623157e308", "4.9e-324", "1e-400",
                             "-1e-400", "1e309", "-1e309", "1e99999999999999999999", "1e-99999999999999999999",
                             "0.30000000000000004", "9007199254740993", "12345678901234567890.123e-5", "1e+22"}) {
        // Both outputs start at 42, so the comparisons below also hold for a refusal, provided
        // that neither parser has written to its output.
        double checked = 42;
        double unchecked = 42;
        const bool checkedOk = Engine::TryParseDouble(text, checked);
        EXPECT_EQ(Engine::TryParseDecimalDouble(text, unchecked), checkedOk) << text;
        EXPECT_EQ(std::signbit(unchecked), std::signbit(checked)) << text;
        EXPECT_EQ(unchecked, checked) << text;
    }
    // Infinity is refused here although the checked parser accepts it. The lambda drops the style
    // argument to fit a two-argument parser to the helper.
    CheckCases<double>({{"", std::nullopt},
                        {"-", std::nullopt},
                        {"inf", std::nullopt},
                        {"-nan", std::nullopt},
                        {"Infinity", std::nullopt},
                        {"0x1p3", std::nullopt},
                        {"1e", std::nullopt},
                        {"1.5 ", std::nullopt},
                        {"--1", std::nullopt}},
                       [](std::string_view text, double& value, ParseStyle) {
                           return Engine::TryParseDecimalDouble(text, value);
                       });
}

// 1e39 is an ordinary double but lies beyond the float maximum of about 3.4028235e38, so the limit
// has to be the float's own. At the low end 1e-45 rounds to the smallest subnormal, about 1.4e-45,
// while 1e-50 becomes zero.
TEST(NumberParseTest, FloatRangeIsTheFloatRange) {
    CheckCases<float>(
        {
            {"1.5", 1.5f},
            {"3.4028235e38", std::numeric_limits<float>::max()},
            {"1e-50", 0.0f},
            {"1e-45", std::numeric_limits<float>::denorm_min()},
            {"3.5e38", std::nullopt},
            {"1e39", std::nullopt},
            {"-Infinity", -std::numeric_limits<float>::infinity()},
        },
        Engine::TryParseFloat);
}

} // namespace
