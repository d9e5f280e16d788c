/*
 * Pins down how numbered items in a template are replaced by formatted arguments. An item is an
 * index, then an optional alignment after a comma, then an optional number format after a colon.
 * The tests compare whole output strings, so digits, padding and grouping all count. Bad templates
 * and absent arguments surface as std::invalid_argument, while surplus arguments are ignored.
 */
#include "Engine/core/CompositeFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Engine::FormatText;

TEST(CompositeFormatTest, ReplacesItemsWithTheirFormattedArguments) {
    EXPECT_EQ(FormatText("{0} of {1:F2}", 3, 2.5), "3 of 2.50");
    EXPECT_EQ(FormatText("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(FormatText("{0:D2}:{1:D2}", 5, 3), "05:03");
    // The # digits print nothing for a zero, which is why the brackets are here to show an empty
    // result.
    EXPECT_EQ(FormatText("[{0:###,###}]", 0), "[]");
    EXPECT_EQ(FormatText("{0:###,###}", 1234), "1,234");
    // The literal is split because a hex escape takes in all hex digits that follow, so the 1
    // would join \xA4.
    EXPECT_EQ(FormatText("{0:C2}", 1234.567), "\xC2\xA4" "1,234.57");
    EXPECT_EQ(FormatText("{0:0.00}", 2), "2.00");
    EXPECT_EQ(FormatText("no items"), "no items");
    EXPECT_EQ(FormatText("{0}", 1, 2), "1"); // unused arguments are fine
}

TEST(CompositeFormatTest, EachArgumentKindHasItsInvariantText) {
    const std::string owned = "owned";
    const char* missing = nullptr;
    // One third shows the digit limits: 15 significant digits for a double, 7 for a float.
    EXPECT_EQ(FormatText("{0}|{1}|{2}|{3}", 0.1f, 0.1, 1.0 / 3.0, 1.0f / 3.0f),
              "0.1|0.1|0.333333333333333|0.3333333");
    EXPECT_EQ(FormatText("{0}|{1}|{2}|{3}", true, false, 'x', -7LL), "True|False|x|-7");
    EXPECT_EQ(FormatText("{0}|{1}|{2}|{3}", owned, std::string_view("view"), missing, 18446744073709551615ull),
              "owned|view||18446744073709551615");
    // Formats apply to numbers only.
    EXPECT_EQ(FormatText("{0:D4}{1:F2}", "txt", true), "txtTrue");
}

TEST(CompositeFormatTest, DoubledBracesAreLiteral) {
    EXPECT_EQ(FormatText("{{0}}"), "{0}");
    // Braces pair from the left: {{ gives a literal brace, {0} is the item, and the remaining }}
    // closes as a literal.
    EXPECT_EQ(FormatText("{{{0}}}", 5), "{5}");
    EXPECT_EQ(FormatText("}}{{"), "}{");
}

TEST(CompositeFormatTest, AlignmentPadsWithSpacesCountingUtf16Units) {
    EXPECT_EQ(FormatText("{0,5}|", 42), "   42|");
    EXPECT_EQ(FormatText("{0,-5}|", 42), "42   |");
    // 2.25 is exact in binary, so this is a true tie, and it goes to the even digit: 2.2, then two
    // spaces.
    EXPECT_EQ(FormatText("{0,5:F1}|", 2.25), "  2.2|");
    EXPECT_EQ(FormatText("{0,2}", 12345), "12345");
    EXPECT_EQ(FormatText("{0,3}", "\xC3\xA9"), "  \xC3\xA9");
    // Four UTF-8 bytes make a surrogate pair, two UTF-16 units, so width 3 leaves one space.
    EXPECT_EQ(FormatText("{0,3}", "\xF0\x9F\x98\x80"), " \xF0\x9F\x98\x80");
}

TEST(CompositeFormatTest, MalformedFormatsAndMissingArgumentsThrow) {
    for (const char* format : {"{", "}", "a}b", "{a}", "{0", "{0:D2", "{-1}", "{0,}", "{0,x}", "{}", "{ 0}"}) {
        EXPECT_THROW(FormatText(format, 1), std::invalid_argument) << format;
    }
    try {
        FormatText("{0} and {2}", 1, 2);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("{2} has no argument (2 given)"), std::string::npos) << error.what();
    }
    EXPECT_THROW(FormatText("{0}"), std::invalid_argument);
    EXPECT_THROW(FormatText("{0:D2}", 1.5), std::invalid_argument);
}

TEST(CompositeFormatTest, AppendFormKeepsWhatIsThere) {
    std::string out = "score: ";
    Engine::AppendFormatText(out, "{0}/{1}", 3, 12);
    EXPECT_EQ(out, "score: 3/12");
}

} // namespace
