/*
 * Fixes the exact text that NumberFormat produces for doubles, floats, integers and bools, under
 * standard letter formats and custom digit patterns. Most tests are tables of value, format and
 * expected text run through one helper, which formats each row and compares the strings. Other
 * tests read round-trip text back through the parser, require invalid formats to throw, and count
 * allocations while appending to a reserved string.
 */
#include "Engine/core/NumberFormat.h"

#include "Engine/core/NumberParse.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using Engine::NumberFormat;

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr float kFloatInf = std::numeric_limits<float>::infinity();

// The value type is a parameter so that a float row reaches the float overload. The two differ:
// 0.1 with G17 shows the double's digits, while a float row shows those of the float.
template <class Value>
struct FormatCase {
    Value value;
    const char* format;
    const char* expected;
};
using DoubleCase = FormatCase<double>;
using FloatCase = FormatCase<float>;
using IntegerCase = FormatCase<std::int64_t>;

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// separate count.
template <class Value, std::size_t N>
void ExpectFormats(const FormatCase<Value> (&cases)[N]) {
    for (const FormatCase<Value>& c : cases) {
        EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.expected) << c.value << " as \"" << c.format << "\"";
    }
}

// The general format keeps up to 15 significant digits, drops trailing zeros and picks the layout
// from the decimal exponent. It stays plain from -4 up to one below the precision: 0.0001 is plain
// but 0.00001 is 1E-05, and 1e14 is plain but 1e15 is 1E+15. With G3 the bound is 3, so 1234.5,
// whose exponent is 3, becomes 1.23E+03. G0 means the default precision, and a lowercase g gives a
// lowercase e.
TEST(NumberFormatTest, DoubleGeneralHasFifteenDigitsAndTwoDigitExponents) {
    const DoubleCase cases[] = {
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {1.5e20, "", "1.5E+20"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {2.0 / 3.0, "", "0.666666666666667"},
        {2.0 / 3.0 * 1e-5, "", "6.66666666666667E-06"},
        {3.0, "", "3"},
        {-1234.5, "", "-1234.5"},
        {0.1 + 0.2, "", "0.3"},
        {0.0, "", "0"},
        {-0.0, "", "-0"},
        {1e14, "", "100000000000000"},
        {1e15, "", "1E+15"},
        {123456789012345.6, "", "123456789012346"},
        // Rounding to 15 digits carries into the exponent, which then picks the layout.
        {999999999999999.9, "", "1E+15"},
        {9.999999999999999e-5, "", "0.0001"},
        {9.9999999999999991e-6, "", "1E-05"},
        {1e-300, "", "1E-300"},
        {1e100, "", "1E+100"},
        {std::numeric_limits<double>::max(), "", "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "", "4.94065645841247E-324"},
        {1234.5, "G3", "1.23E+03"},
        {0.000123456, "G3", "0.000123"},
        {0.1, "G17", "0.10000000000000001"},
        {0.00001, "g", "1e-05"},
        {1234.5, "G0", "1234.5"},
    };
    ExpectFormats(cases);
    EXPECT_EQ(NumberFormat::ToString(1.5e20), "1.5E+20");
}

// Floats follow the same layout rule with 7 digits: 1234567 has exponent 6 and stays plain, while
// 12345678 has exponent 7 and becomes 1.234568E+07. An explicit precision such as G9 reaches past
// the default and shows the float's own error.
TEST(NumberFormatTest, FloatGeneralHasSevenDigitsOfTheWidenedValue) {
    const FloatCase cases[] = {
        {0.1f, "", "0.1"},
        {0.3f, "", "0.3"},
        {0.1f + 0.2f, "", "0.3"},
        {1999999.875f, "", "2000000"}, // the seventh digit carries through the others
        {0.99999994f, "", "0.9999999"},
        {9.9999988e-6f, "", "9.999999E-06"},
        {1.0f / 3.0f, "", "0.3333333"},
        {123456789.0f, "", "1.234568E+08"},
        {1234567.0f, "", "1234567"},
        {12345678.0f, "", "1.234568E+07"},
        {16777216.0f, "", "1.677722E+07"},
        {0.0001f, "", "0.0001"},
        {0.00001f, "", "1E-05"},
        {1.5e20f, "", "1.5E+20"},
        {-0.0f, "", "-0"},
        {-2.5f, "", "-2.5"},
        {std::numeric_limits<float>::max(), "", "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "", "1.401298E-45"},
        {0.1f, "G9", "0.100000001"},
    };
    ExpectFormats(cases);
    EXPECT_EQ(NumberFormat::ToString(0.1f), "0.1");
}

// The name replaces the whole output: no padding, grouping, currency sign or parentheses, so even
// C2 gives a plain "-Infinity".
TEST(NumberFormatTest, NonFiniteValuesHaveTheirNamesInEveryFormat) {
    for (const char* format : {"", "G", "R", "F3", "N2", "C2", "E", "###,###", "0.000"}) {
        EXPECT_EQ(NumberFormat::Format(kNotANumber, format), "NaN") << format;
        EXPECT_EQ(NumberFormat::Format(kInfinity, format), "Infinity") << format;
        EXPECT_EQ(NumberFormat::Format(-kInfinity, format), "-Infinity") << format;
        EXPECT_EQ(NumberFormat::Format(std::numeric_limits<float>::quiet_NaN(), format), "NaN") << format;
        EXPECT_EQ(NumberFormat::Format(kFloatInf, format), "Infinity") << format;
        EXPECT_EQ(NumberFormat::Format(-kFloatInf, format), "-Infinity") << format;
    }
}

// Without a precision F, N and C use two decimals and E uses six. E writes at least three exponent
// digits, where the general format writes two. Rounding can raise the exponent: -9.99e200 with one
// decimal goes from 9.99 to 10.0 and is written -1.0E+201. A negative value keeps its sign in F
// even when its digits round to zero, and C puts negatives in parentheses.
TEST(NumberFormatTest, FixedGroupedCurrencyAndScientificFormats) {
    // The bytes C2 A4 are the UTF-8 form of the generic currency sign. The literal is split after
    // them because a hex escape takes in any hex digits that follow, so the "1" of "1,234.57"
    // would become part of it.
    const DoubleCase cases[] = {
        {1.5, "F3", "1.500"},
        {1234.5678, "F3", "1234.568"},
        {-0.0, "F3", "-0.000"},
        {-0.0001, "F3", "-0.000"},
        {2.0, "F", "2.00"},
        {7.6, "F0", "8"},
        {0.125, "F2", "0.12"}, // an exact tie goes to the even digit
        {1e21, "F0", "1000000000000000000000"},
        {1234567.891, "N2", "1,234,567.89"},
        {-1234.5, "N2", "-1,234.50"},
        {999.4, "N0", "999"},
        {1000.0, "N", "1,000.00"},
        {0.5, "N1", "0.5"},
        {1234.567, "C2", "\xC2\xA4" "1,234.57"},
        {-1234.567, "C2", "(\xC2\xA4" "1,234.57)"},
        {0.0, "C", "\xC2\xA4" "0.00"},
        {1234567.0, "C0", "\xC2\xA4" "1,234,567"},
        {1234.5678, "E", "1.234568E+003"},
        {1234.5678, "e2", "1.23e+003"},
        {0.0, "E2", "0.00E+000"},
        {1e-10, "E0", "1E-010"},
        {-9.99e200, "E1", "-1.0E+201"},
    };
    ExpectFormats(cases);
    EXPECT_EQ(NumberFormat::Format(1.5f, "F3"), "1.500");
    EXPECT_EQ(NumberFormat::Format(0.1f, "F10"), "0.1000000015"); // the float's exact value
}

TEST(NumberFormatTest, RoundTripIsShortestAndReadsBack) {
    const DoubleCase cases[] = {
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1.0 / 3.0, "R", "0.3333333333333333"},
        {0.1, "R", "0.1"},
        {1e15, "R", "1E+15"},
        {123456789012345680.0, "R", "1.2345678901234568E+17"},
        {0.00001, "R", "1E-05"},
        {-0.0, "R", "-0"},
    };
    ExpectFormats(cases);
    EXPECT_EQ(NumberFormat::ToRoundTrip(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::ToRoundTrip(1.0f / 3.0f), "0.33333334");
    // Eight digits are needed to restore this float, and they are laid out plainly. The general
    // format gives 1.677722E+07 for the same value.
    EXPECT_EQ(NumberFormat::ToRoundTrip(16777216.0f), "16777216");

    // The list includes subnormals (1e-310, 5e-324) and the largest double, where digit generation
    // and parsing are most easily off by one unit. The comparison is exact, since a tolerance
    // would hide such an error.
    for (double value : {0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 1e-310, 1.7976931348623157e308, -123.456e-7, 5e-324}) {
        double back = 0;
        ASSERT_TRUE(Engine::TryParseDouble(NumberFormat::ToRoundTrip(value), back)) << value;
        EXPECT_EQ(back, value);
    }
    // Floats are read back with the float parser, because the shortest float text does not name
    // the same double: 0.33333334 identifies the float nearest to one third only among floats.
    for (float value : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-45f, -7.0000005f}) {
        float back = 0;
        ASSERT_TRUE(Engine::TryParseFloat(NumberFormat::ToRoundTrip(value), back)) << value;
        EXPECT_EQ(back, value);
    }
}

// In a pattern, # shows a digit only where the number has one and 0 pads. A comma between digit
// places groups by thousands, and a comma after the last place divides by 1000: 1234567890 under
// "0,," is 1234.56789, shown as 1235. Quotes and a backslash make the next characters literal. A
// value that rounds to zero loses its sign, so -0.0001 is "0.000" here but "-0.000" under F3.
TEST(NumberFormatTest, CustomPatterns) {
    const DoubleCase cases[] = {
        {0.0, "###,###", ""},
        {1234567.0, "###,###", "1,234,567"},
        {-1234.6, "###,###", "-1,235"},
        {0.4, "###,###", ""},
        {-0.4, "###,###", ""},
        {0.5, "###,###", "1"}, // digit rounding goes half away from zero
        {999.5, "###,###", "1,000"},
        {1.5, "0.000", "1.500"},
        {-0.0001, "0.000", "0.000"},
        {0.5, "#.##", ".5"},
        {1.0, "#.##", "1"},
        {3.14159, "00.00", "03.14"},
        // No digit place before the point: the integer part still shows, right before it.
        {12.345, ".00", "12.35"},
        {-1234.5, ".0", "-1234.5"},
        {0.5, ".00", ".50"},
        {12.345, "'x'.0", "x12.3"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.0, "#,##0.00", "0.00"},
        {1234567890.0, "0,,", "1235"},
        {1234567890.0, "#,##0,,", "1,235"},
        {5.0, "'#'0", "#5"},
        {5.0, "\\#0", "#5"},
        {42.0, "0 pts", "42 pts"},
        {0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"}, // works on the 15 digits
    };
    ExpectFormats(cases);
    // The nearest float is 123456792. Seven digits make it 1.234568E+08, so the last two places
    // are filled with zeros.
    EXPECT_EQ(NumberFormat::Format(123456789.0f, "###,###"), "123,456,800"); // the float's 7 digits
    // Digits fill the places from the right: 4567, then 123, then 555. The brackets, space and
    // hyphen stay where the pattern has them.
    EXPECT_EQ(NumberFormat::Format(std::int64_t{5551234567}, "(###) ###-####"), "(555) 123-4567");
}

// D pads to a digit count that leaves out the minus sign, so -5 under D2 is -05, and it does not
// cut longer numbers. G without a precision prints the full integer, while G3 turns 12345, with
// exponent 4, into 1.23E+04. The smallest int64_t is included because its magnitude,
// 9223372036854775808, does not fit the signed type, so simply negating it would overflow.
TEST(NumberFormatTest, IntegerFormats) {
    const IntegerCase cases[] = {
        {0, "", "0"},
        {-1, "", "-1"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {5, "D2", "05"},
        {-5, "D2", "-05"},
        {123, "D2", "123"},
        {7, "D", "7"},
        {std::numeric_limits<std::int64_t>::min(), "D", "-9223372036854775808"},
        {12345, "G3", "1.23E+04"},
        {12350, "G3", "1.24E+04"},
        {99999, "G2", "1E+05"},
        {12345, "G5", "12345"},
        {-1234567, "N0", "-1,234,567"},
        {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {7, "F2", "7.00"},
        {-5, "C2", "(\xC2\xA4" "5.00)"},
        {12345, "E2", "1.23E+004"},
        {0, "###,###", ""},
        {-1234, "###,###", "-1,234"},
        {1234, "0.00", "1234.00"},
    };
    ExpectFormats(cases);
    // The largest uint64_t needs an unsigned path: read as a signed value, the same bits are -1.
    EXPECT_EQ(NumberFormat::ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<std::uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
    EXPECT_EQ(NumberFormat::ToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(NumberFormat::Format(short{-3}, "D3"), "-003");
    EXPECT_EQ(NumberFormat::ToString(true), "True");
    EXPECT_EQ(NumberFormat::ToString(false), "False");
}

// D applies to integers only, X and Q2 are refused, and 100 decimals are too many whether written
// as F100 or as a pattern. Each case reports std::invalid_argument instead of falling back to
// another format.
TEST(NumberFormatTest, BadFormatsThrow) {
    EXPECT_THROW(NumberFormat::Format(1.5, "D2"), std::invalid_argument);
    EXPECT_THROW(NumberFormat::Format(1.5f, "D"), std::invalid_argument);
    EXPECT_THROW(NumberFormat::Format(1.5, "X"), std::invalid_argument);
    EXPECT_THROW(NumberFormat::Format(15, "Q2"), std::invalid_argument);
    EXPECT_THROW(NumberFormat::Format(1.5, "F100"), std::invalid_argument);
    EXPECT_THROW(NumberFormat::Format(1.5, "0." + std::string(100, '0')), std::invalid_argument);
    // Even a value with nothing to print checks its format first.
    EXPECT_THROW(NumberFormat::Format(kNotANumber, "D2"), std::invalid_argument);
}

TEST(NumberFormatTest, AppendFormsKeepThePrefixAndAllocateNothingInReservedText) {
    std::string out = "x=";
    // The buffer is reserved before the scope opens, so its own allocation is not counted. The
    // finished text has 51 characters and fits easily, so an allocation inside the scope would
    // come from the formatting itself.
    out.reserve(256);
    {
        TestSupport::AllocationScope scope;
        NumberFormat::AppendTo(out, 0.1f);
        out.push_back(' ');
        NumberFormat::AppendTo(out, 1.0 / 3.0);
        out.push_back(' ');
        NumberFormat::AppendTo(out, -42);
        out.push_back(' ');
        NumberFormat::AppendTo(out, 1234.5, "N2");
        out.push_back(' ');
        NumberFormat::AppendTo(out, 1234567, "###,###");
        out.push_back(' ');
        NumberFormat::AppendTo(out, true);
        // The count is read while the scope is still open, after the last append.
        EXPECT_EQ(scope.Count(), 0u);
    }
    EXPECT_EQ(out, "x=0.1 0.333333333333333 -42 1,234.50 1,234,567 True");
}

} // namespace
