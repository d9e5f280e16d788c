/*
 * Checks conversion between UTF-8, UTF-16 and raw byte buffers, with most cases aimed at
 * ill-formed input. The common rule is that bad input never throws or vanishes but turns into
 * U+FFFD, and the tables fix how many replacements appear and where. Several routes to the same
 * answer are compared with each other: walking units, measuring length, converting there and back,
 * and sanitizing. Utf16Builder adds state to this, since a high surrogate has to wait for the unit
 * that follows it.
 */
#include "Engine/core/Utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Engine::Utf;

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

// Collects the units in the order the callback receives them, so that order and count can be
// compared at once.
std::vector<char16_t> UnitsOf(std::string_view text) {
    std::vector<char16_t> units;
    ForEachUtf16Unit(text, [&units](char16_t unit) { units.push_back(unit); });
    return units;
}

TEST(UtfTest, WalksNonBmpTextAsSurrogatePairs) {
    // a, euro sign (3 bytes), grinning face (U+1F600), G clef (U+1D11E)
    const std::string text = "a\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x9D\x84\x9E";
    // Each four-byte character becomes two units. U+1F600 minus 0x10000 is 0xF600; its upper ten
    // bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00. The 12 bytes of text thus
    // make 1 + 1 + 2 + 2 = 6 units.
    const std::vector<char16_t> expected = {u'a', 0x20AC, 0xD83D, 0xDE00, 0xD834, 0xDD1E};
    EXPECT_EQ(UnitsOf(text), expected);
    EXPECT_EQ(Utf16Length(text), 6u);
    EXPECT_EQ(ToUtf16(text), std::u16string(expected.begin(), expected.end()));
    EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
}

// Covers both sides of the step from one unit to two, the last valid code point, and two values
// that are no characters: one past the end and a lone surrogate. Those two become U+FFFD.
TEST(UtfTest, Utf16EdgesOfTheCodeSpace) {
    struct Case {
        char32_t codePoint;
        std::vector<char16_t> units;
    };
    const Case cases[] = {
        {0x7F, {0x7F}},
        {0xFFFF, {0xFFFF}},
        {0x10000, {0xD800, 0xDC00}},
        {0x10FFFF, {0xDBFF, 0xDFFF}},
        {0x110000, {0xFFFD}},
        {0xD800, {0xFFFD}},
    };
    for (const Case& c : cases) {
        // EncodeUtf16 fills one or two units and returns how many, so only that many may be read.
        char16_t units[2] = {};
        const int count = EncodeUtf16(c.codePoint, units);
        EXPECT_EQ(std::vector<char16_t>(units, units + count), c.units) << std::hex << static_cast<std::uint32_t>(c.codePoint);
        std::string utf8;
        AppendUtf8(utf8, c.codePoint);
        // Takes the UTF-8 route as well: AppendUtf8 must replace the same invalid code points
        // before the text is walked.
        EXPECT_EQ(UnitsOf(utf8), c.units) << std::hex << static_cast<std::uint32_t>(c.codePoint);
    }
}

// A unit that fails to pair costs one replacement and does not swallow its neighbour. In D800 D800
// DC00 the first unit is alone, while the second still joins the third to form U+10000.
TEST(UtfTest, LoneSurrogatesBecomeReplacementCharacters) {
    struct Case {
        std::u16string units;
        std::string expected;
    };
    const Case cases[] = {
        {{0xD800}, kReplacement},
        {{0xDC00, u'a'}, kReplacement + "a"},
        {{0xD800, u'a'}, kReplacement + "a"},
        {{0xD800, 0xD800, 0xDC00}, kReplacement + "\xF0\x90\x80\x80"},
        {{u'a', 0xDBFF}, "a" + kReplacement},
        {{0xDE00, 0xD83D}, kReplacement + kReplacement}, // a pair in the wrong order
    };
    for (const Case& c : cases) EXPECT_EQ(FromUtf16(c.units), c.expected);
}

// A high surrogate produces no output until the next append decides its fate: a low surrogate
// completes the pair, and other text puts a replacement in front of itself.
TEST(UtfTest, BuilderPairsEscapedUnitsAcrossOrdinaryText) {
    Utf16Builder builder;
    builder.AppendUtf8("x=");
    AppendUtf16Unit(builder, 0xD83D);
    AppendUtf16Unit(builder, 0xDE00);
    builder.AppendChar('!');
    AppendUtf16Unit(builder, 0xD83D); // waits for a low surrogate that never comes
    builder.AppendChar('?');
    builder.AppendCodePoint(0x20AC);
    AppendUtf16Unit(builder, 0xD83D);
    // The last surrogate is still waiting here, and Finish turns it into the closing replacement.
    EXPECT_EQ(builder.Finish(), "x=\xF0\x9F\x98\x80!" + kReplacement + "?\xE2\x82\xAC" + kReplacement);

    // Take returns the same text, so the surrogate that Finish has already resolved must not be
    // added a second time.
    EXPECT_EQ(builder.Take(), "x=\xF0\x9F\x98\x80!" + kReplacement + "?\xE2\x82\xAC" + kReplacement);
    EXPECT_TRUE(builder.Empty());
    AppendUtf16Unit(builder, 0xD83D);
    builder.Clear(); // a waiting surrogate goes with the text
    // A surrogate that outlived Clear would come out here as a replacement.
    EXPECT_EQ(builder.Take(), "");
}

// One replacement stands for the longest run that could still have begun a valid sequence. E2 82
// is such a run and gives one; in ED A0 80 the A0 may not follow ED, so each byte is replaced by
// itself.
TEST(UtfTest, SanitizeReplacesEachMaximalSubpart) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::string r = kReplacement;
    // Where a hex escape is followed by the letter a, the literal is split in two; otherwise the a
    // would be read as another hex digit.
    const Case cases[] = {
        {"plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"", ""},
        {"\x80", r},
        {"\xC0\xAF", r + r},                 // overlong lead byte, then a stray continuation
        {"\xE0\x80\x80", r + r + r},         // overlong three-byte form
        {"\xE2\x82", r},                     // truncated at the end
        {"\xE2\x82" "a", r + "a"},           // truncated before ASCII
        {"\xED\xA0\x80", r + r + r},         // an encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xF0\x9F\x98", r},
        {"\xF5\xFF", r + r},
        {"\xF0\x80\x80\x80", r + r + r + r},             // overlong four-byte form
        {"\xC1\xBF", r + r},                             // overlong two-byte form
        {"\xED\xA0\xBD\xED\xB8\x80", r + r + r + r + r + r}, // a surrogate pair encoded one by one
        // The example of the Unicode standard.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + r + r + r + "b" + r + "c" + r + r + "d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8Sanitize(c.input), c.expected);
        // Text is valid exactly when sanitizing leaves it unchanged, so the table needs no
        // separate column for validity.
        EXPECT_EQ(IsValidUtf8(c.input), c.input == c.expected);
        EXPECT_EQ(Utf16Length(c.input), ToUtf16(c.input).size());
        // Going through UTF-16 must replace the same runs as sanitizing does, not just produce
        // some valid text.
        EXPECT_EQ(FromUtf16(ToUtf16(c.input)), c.expected);
    }
}

// The leading mark chooses the encoding and is dropped from the result; without one the bytes are
// read as UTF-8. A unit cut off at the end gives one replacement. In little-endian UTF-32, 00 F6
// 01 00 reads as 0x1F600.
TEST(UtfTest, DecodesByteBuffersByTheirMark) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{'a', 'b', 'c'}, "abc"},
        {{0xEF, 0xBB, 0xBF}, ""},
        {{0xEF, 0xBB, 0xBF, 'a', 0xFF}, "a" + kReplacement},
        {{0xFF, 0xFE, 'a', 0x00, 0xAC, 0x20}, "a\xE2\x82\xAC"},
        {{0xFE, 0xFF, 0x00, 'a', 0x20, 0xAC}, "a\xE2\x82\xAC"},
        {{0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {{0xFF, 0xFE, 0x3D, 0xD8, 'b', 0x00}, kReplacement + "b"},
        {{0xFF, 0xFE, 'a', 0x00, 'b'}, "a" + kReplacement}, // odd trailing byte
        {{0xFE, 0xFF, 0x00, 'a', 0x20}, "a" + kReplacement},
        {{0xFF, 0xFE, 0x3D, 0xD8, 'x'}, kReplacement + kReplacement}, // waiting high surrogate, then odd byte
        {{0xFE, 0xFF, 0xDC, 0x00, 0xD8, 0x3D}, kReplacement + kReplacement},
        {{0xEF, 0xBB}, kReplacement}, // a cut mark is ill-formed UTF-8
        {{0xFF, 0xFE, 0x00, 0x00, 'a', 0x00, 0x00, 0x00, 0x00, 0xF6, 0x01, 0x00}, "a\xF0\x9F\x98\x80"},
        {{0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x00, 'a'}, "a"},
        {{0x00, 0x00, 0xFE, 0xFF, 0x00, 0x11, 0x00, 0x00}, kReplacement}, // above U+10FFFF
        {{0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0xD8, 0x00}, kReplacement}, // a surrogate
        {{0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x00, 'a', 0x00, 0x00}, "a" + kReplacement},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.expected) << c.bytes.size() << " bytes";

    // Starts at a length that no mark has, so the check shows that DetectEncoding wrote to it.
    std::size_t markLength = 9;
    // FF FE also begins the UTF-32 mark, so the longer mark has to be tried first. With only three
    // bytes that mark cannot match, and the UTF-16 one of length 2 wins.
    const std::uint8_t utf32le[] = {0xFF, 0xFE, 0x00, 0x00};
    EXPECT_EQ(DetectEncoding(utf32le, markLength), TextEncoding::Utf32LittleEndian);
    EXPECT_EQ(markLength, 4u);
    const std::uint8_t utf16le[] = {0xFF, 0xFE, 0x00};
    EXPECT_EQ(DetectEncoding(utf16le, markLength), TextEncoding::Utf16LittleEndian);
    EXPECT_EQ(markLength, 2u);
    EXPECT_EQ(DecodeText(std::string_view("\xEF\xBB\xBFhi")), "hi");
}

} // namespace
