/*
 * Pins the exact results of the string helpers, largely through tables of input and expected
 * output. Strings are passed in as UTF-8 while hashes, lengths and counts are taken over UTF-16
 * units, so accented letters and an emoji appear in the cases to tell bytes, units and characters
 * apart. The format and indent tests compare addresses to show that results come from a cache. The
 * random generators are driven by a scripted source or a fixed seed where an exact or repeatable
 * result is needed.
 */
#include "ExternalShared/collections/text/StringExtension.h"
#include "Engine/HostTestSupport.h"
#include "Engine/core/Random.h"
#include "Engine/core/Utf.h"
#include "ExternalShared/collections/Errors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Vexo::Extensions::StringExtension;
using Lines = std::vector<std::string>;

namespace {

class StringExtensionTest : public HostTests::HostTest {};

} // namespace

TEST_F(StringExtensionTest, StableHashOnUtf16Units) {
    struct Case {
        const char* text;
        int hash;
    };
    // The hashes are written out so that a change in the algorithm cannot go unnoticed. The emoji
    // is four bytes in UTF-8 but two units in UTF-16. The literal is split before "b" because b is
    // a hex digit and would otherwise be read as part of the \x80 escape.
    const Case cases[] = {{"", 757602046},
                          {"abc", -320589142},
                          {"a", -842352707},
                          {"\xC3\xA9", -842352827},
                          {"h\xC3\xA9llo", 1934132334}, // é is one unit
                          {"\xF0\x9F\x98\x80", 970947761},
                          {"a\xF0\x9F\x98\x80"
                           "b",
                           -1739820826}}; // a pair
    for (const Case& c : cases)
        EXPECT_EQ(StringExtension::GetStableHashCode(c.text), c.hash) << c.text;
}

TEST_F(StringExtensionTest, FormatCachesPerFormatAndNumber) {
    // The result is held by reference on purpose: the address check below needs the cached string
    // itself, not a copy of it.
    const std::string& a = StringExtension::Format("{0:D2}", 5);
    EXPECT_EQ(a, "05");
    // A separate std::string with the same characters must find the same entry, so the cache goes
    // by the content of the format and not by the address of the literal.
    EXPECT_EQ(&StringExtension::Format(std::string("{0:D2}"), 5), &a);
    const std::string& other = StringExtension::Format("{0:D3}", 5);
    EXPECT_EQ(other, "005");
    EXPECT_NE(&other, &a);
    EXPECT_EQ(StringExtension::Format("{0:D2}", 6), "06");
    // Both formats share a hash when the number is 0, so a cache that trusted the hash alone would
    // answer the second call with "x0y".
    EXPECT_EQ(StringExtension::Format("x{0}y", 0), "x0y"); // number 0 hashes every format alike
    EXPECT_EQ(StringExtension::Format("{0}", 0), "0");
    // The single number is argument 0, so index 1 has nothing to refer to and the call throws.
    EXPECT_THROW(StringExtension::Format("{1}", 5), std::invalid_argument);
}

TEST_F(StringExtensionTest, IndentIsFourSpacesPerLevelAndCached) {
    EXPECT_EQ(StringExtension::GetIndent(2), "        ");
    EXPECT_EQ(&StringExtension::GetIndent(2), &StringExtension::GetIndent(2));
    EXPECT_EQ(StringExtension::GetIndent(0), "");
    // A negative level gives no indent, the same as level 0, and does not throw.
    EXPECT_EQ(StringExtension::GetIndent(-1), "");
}

TEST_F(StringExtensionTest, WrapIsGreedyAtSpaces) {
    struct Case {
        const char* input;
        int lineLength;
        const char* separator;
        const char* expected;
    };
    // A line is broken before the piece that no longer fits: "one two" is 7 units and stays within
    // 8, so "three" moves down. A single word that is too long still gets a break in front of it,
    // which leaves an empty first line. At limit 10 "three four" stays together although it is ten
    // units long. The accented case is 5 units but 9 bytes, so counting bytes would wrongly wrap
    // it at 6.
    const Case cases[] = {
        {"one two three", 8, "\n", "one two\nthree"},
        {"short\nlines", 8, "\n", "short\nlines"}, // every line shorter: unchanged
        {"abcdefgh", 8, "\n", "\nabcdefgh"},       // exactly lineLength is too long
        {"one two\nthree four", 10, "\n", "one two\nthree four"},
        {"aa bb|cc dd ee", 6, "|", "aa bb\ncc dd\nee"}, // breaks are line feeds
        {"a  b", 3, "\n", "a \nb"},                     // empty pieces stay
        {"\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 6, "\n",
         "\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9"}, // lengths in units
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtension::Wrap(c.input, c.lineLength, c.separator), c.expected) << c.input;
    }
}

TEST_F(StringExtensionTest, MatchesFindsEnclosedPieces) {
    EXPECT_EQ(StringExtension::Matches("a[1]b[2]", "[", "]"), (Lines{"1", "2"}));
    EXPECT_EQ(StringExtension::Matches("a[1]b[2]", "[", "]", true), (Lines{"[1]", "[2]"}));
    // The second "[" has no "]" after it, so its piece is dropped and the one already found is
    // kept.
    EXPECT_EQ(StringExtension::Matches("a[1]b[2", "[", "]"), (Lines{"1"}));
    EXPECT_EQ(StringExtension::Matches("<<x>>", "<<", ">>"), (Lines{"x"}));
    EXPECT_EQ(StringExtension::Matches("[]", "[", "]"), (Lines{""}));
    EXPECT_TRUE(StringExtension::Matches("abc", "", "").empty()); // right match at 0 stops
    // An empty right delimiter matches directly after the "a", which gives one empty piece; the
    // search then finds no further "a" and ends.
    EXPECT_EQ(StringExtension::Matches("ab", "a", ""), (Lines{""}));
}

TEST_F(StringExtensionTest, SmallSearchHelpers) {
    EXPECT_EQ(StringExtension::ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(StringExtension::ReplaceFirst("abc", "x", "+"), "abc");
    // One occurrence is removed per call: the second dash stays.
    EXPECT_EQ(StringExtension::Remove("a-b-c", "-"), "ab-c");
    EXPECT_EQ(StringExtension::Remove("abc", "x"), "abc");
    // An empty string takes the place of null here, so callers cannot use it as a value of its
    // own.
    EXPECT_EQ(StringExtension::IfNull("", "fallback"), "fallback");
    EXPECT_EQ(StringExtension::IfNull("x", "fallback"), "x");
    EXPECT_EQ(StringExtension::Count("a,b,,c", u','), 3);
    // The character searched for is one UTF-16 unit, so é is found as a whole although it is two
    // bytes in the text.
    EXPECT_EQ(StringExtension::Count("\xC3\xA9t\xC3\xA9", u'\u00E9'), 2);
    // Leading, trailing and repeated spaces add no words; counting the pieces between single
    // spaces would give more than 3.
    EXPECT_EQ(StringExtension::WordCount("  one two   three "), 3);
    EXPECT_EQ(StringExtension::WordCount(""), 0);
    EXPECT_EQ(StringExtension::ToUTF8Bytes("\xC3\xA9"), (std::vector<std::uint8_t>{0xC3, 0xA9}));

    EXPECT_TRUE(StringExtension::StartsWithFast("prefix", "pre"));
    EXPECT_FALSE(StringExtension::StartsWithFast("pre", "prefix"));
    EXPECT_TRUE(StringExtension::EndsWithFast("Type.cs", ".cs"));
    // The text is shorter than the suffix, so the answer must be false without comparing
    // characters before its start.
    EXPECT_FALSE(StringExtension::EndsWithFast("cs", ".cs"));
    EXPECT_TRUE(StringExtension::EndsWithFast("x", ""));
}

TEST_F(StringExtensionTest, ContainsFamily) {
    EXPECT_TRUE(StringExtension::ContainsIgnore("Hello World", "WORLD"));
    EXPECT_TRUE(StringExtension::ContainsIgnore("\xC3\x89T\xC3\x89", "\xC3\xA9t")); // ÉTÉ holds ét
    EXPECT_FALSE(StringExtension::ContainsIgnore("Hello", "x"));

    // With nothing to look for ContainsAll is true, even for an empty text, while ContainsAny
    // below is false.
    EXPECT_TRUE(StringExtension::ContainsAll("", {}));
    EXPECT_TRUE(StringExtension::ContainsAll("anything", {}));
    EXPECT_FALSE(StringExtension::ContainsAll("", {"a"}));
    EXPECT_TRUE(StringExtension::ContainsAll("alpha beta", {"alpha", "beta"}));
    EXPECT_FALSE(StringExtension::ContainsAll("alpha beta", {"alpha", "Beta"}));
    // The overload with a bool ignores case when it is true; the one without it compares exactly,
    // which is why "Beta" failed on the line above.
    EXPECT_TRUE(StringExtension::ContainsAll("alpha beta", true, {"ALPHA", "Beta"}));

    EXPECT_FALSE(StringExtension::ContainsAny("", false, {"a"}));
    EXPECT_FALSE(StringExtension::ContainsAny("abc", false, {}));
    EXPECT_TRUE(StringExtension::ContainsAny("abc", false, {"x", "b"}));
    EXPECT_TRUE(StringExtension::ContainsAny("abc", true, {"X", "B"}));
    EXPECT_FALSE(StringExtension::ContainsAny("abc", false, {"X", "B"}));
}

TEST_F(StringExtensionTest, CaseConversions) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Digits and punctuation count as upper case, so "_" after a small letter gets a separator.
    for (const Case& c : {Case{"myFieldName", "MY_FIELD_NAME"}, Case{"ab1", "AB_1"},
                          Case{"XMLFile", "XMLFILE"}, Case{"snake_case", "SNAKE__CASE"}, Case{"", ""},
                          Case{"\xC3\xA9t\xC3\xA9"
                               "Fin",
                               "\xC3\x89T\xC3\x89_FIN"}}) {
        // A separator goes in where a small letter is followed by something that is not one.
        // "XMLFile" has no such place and stays in one piece, while the "_" in "snake_case" gets a
        // separator in front of it and is kept, which makes two underscores.
        EXPECT_EQ(StringExtension::ToUpperSeparated(c.input), c.expected) << c.input;
    }
    EXPECT_EQ(StringExtension::ToUpperSeparated("aB", "-"), "A-B");

    for (const Case& c : {Case{"MaxValueY", "Max ValueY"}, Case{"PosX", "PosX"}, Case{"A", "A"}, Case{"", ""},
                          Case{"ABCDef", "ABCDef"}, Case{"myHTTPServer", "my HTTPServer"}}) {
        // A space goes before a capital that follows a small letter, but not before the last
        // character: "MaxValueY" is split before the V and not before the Y. A run of capitals
        // stays together, so "myHTTPServer" is split once, before the H.
        EXPECT_EQ(StringExtension::AddSpacesToColumnName(c.input), c.expected) << c.input;
    }

    EXPECT_EQ(StringExtension::ToLowerFirstChar("Name"), "name");
    EXPECT_EQ(StringExtension::ToUpperFirstChar("name"), "Name");
    EXPECT_EQ(StringExtension::ToUpperFirstChar("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    EXPECT_EQ(StringExtension::ToUpperFirstChar("1st"), "1st");
    // An empty string has no first character to change, and both functions throw instead of
    // returning it unchanged.
    EXPECT_THROW(StringExtension::ToLowerFirstChar(""), Vexo::IndexOutOfRangeError);
    EXPECT_THROW(StringExtension::ToUpperFirstChar(""), Vexo::IndexOutOfRangeError);
}

TEST_F(StringExtensionTest, SourceIdentifierKeepsOneCharacterPerUnit) {
    EXPECT_EQ(StringExtension::ToSourceIdentifier("my-var 2"), "my_var_2");
    // A leading digit is kept, so the result can still be unfit as an identifier by itself.
    EXPECT_EQ(StringExtension::ToSourceIdentifier("2d"), "2d");
    EXPECT_EQ(StringExtension::ToSourceIdentifier("caf\xC3\xA9"), "caf_");
    EXPECT_EQ(StringExtension::ToSourceIdentifier("a\xF0\x9F\x98\x80"),
              "a__"); // a surrogate pair is two units
}

// In "a]b[c]" the first "]" is at index 1 and the "[" at index 3, so the end lies before the start
// and the call throws, even though "c" is enclosed.
TEST_F(StringExtensionTest, BetweenReportsMissingDelimitersOnEitherSide) {
    EXPECT_EQ(StringExtension::Between("key=[value];", "[", "]"), "value");
    EXPECT_EQ(StringExtension::Between("<>", "<", ">"), "");
    EXPECT_THROW(StringExtension::Between("key=value]", "[", "]"), Vexo::ArgumentOutOfRangeError);
    EXPECT_THROW(StringExtension::Between("key=[value", "[", "]"), Vexo::ArgumentOutOfRangeError);
    // The right delimiter is searched from the start too.
    EXPECT_THROW(StringExtension::Between("a]b[c]", "[", "]"), Vexo::ArgumentOutOfRangeError);
}

TEST_F(StringExtensionTest, LineEdits) {
    Lines lines{"a", "target 1", "b", "target 2"};
    // The target is looked for inside the lines, the whole matching line is replaced, and by
    // default the work stops at the first match, so "target 2" survives.
    StringExtension::ReplaceWithLine(lines, "target", "X");
    EXPECT_EQ(lines, (Lines{"a", "X", "b", "target 2"}));
    StringExtension::ReplaceWithLine(lines, "t", "Y", true);
    EXPECT_EQ(lines, (Lines{"a", "X", "b", "Y"}));

    Lines text{"x--y--z", "--", "keep"};
    // Both pairs of dashes go from the first matching line, but the next line, which is nothing
    // but dashes, is left alone.
    StringExtension::RemoveFromLine(text, "--");
    EXPECT_EQ(text, (Lines{"xyz", "--", "keep"}));
    StringExtension::RemoveFromLine(text, "e", true);
    EXPECT_EQ(text, (Lines{"xyz", "--", "kp"}));
    // An empty fragment would match in any line, so it is refused.
    EXPECT_THROW(StringExtension::RemoveFromLine(text, ""), Vexo::ArgumentError);
}

TEST_F(StringExtensionTest, InsertBeforeExaminesLinesDownToIndexTwo) {
    struct Case {
        const char* name;
        Lines lines;
        Lines expected;
    };
    // The inserted text is split at its line feed, so "x\ny" adds two lines. In the second case
    // the brace at index 3 gets them; the one at index 1 lies outside the range that is examined.
    const Case cases[] = {
        {"two lines never change", {"}", "}"}, {"}", "}"}},
        {"last match wins", {"a", "}", "b", "}", "c"}, {"a", "}", "b", "x", "y", "}", "c"}},
        {"index 2 is examined", {"a", "b", "}"}, {"a", "b", "x", "y", "}"}},
        {"index 1 is not", {"a", "}", "b"}, {"a", "}", "b"}},
        {"no match", {"a", "b", "c"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        Lines lines = c.lines;
        StringExtension::InsertBefore(lines, "}", "x\ny");
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(StringExtensionTest, RemoveBetweenRemovesTheMarkedBlockOnly) {
    struct Case {
        const char* name;
        Lines lines;
        Lines expected;
    };
    const Case cases[] = {
        {"block", {"a", "BEGIN", "b", "END", "c"}, {"a", "c"}},
        {"wrong order removes nothing", {"END", "a", "BEGIN", "b"}, {"END", "a", "BEGIN", "b"}},
        {"end right before start", {"a", "END", "BEGIN", "b"}, {"a", "END", "BEGIN", "b"}},
        {"missing end", {"BEGIN", "a"}, {"BEGIN", "a"}},
        {"missing start", {"a", "END"}, {"a", "END"}},
        {"later start replaces earlier", {"BEGIN", "BEGIN 2", "x", "END", "after"}, {"BEGIN", "after"}},
        {"start line is not an end line", {"BEGIN END", "x", "END", "y"}, {"y"}},
        {"stops at the first complete pair", {"BEGIN", "END", "BEGIN", "END"}, {"BEGIN", "END"}},
    };
    for (const Case& c : cases) {
        Lines lines = c.lines;
        StringExtension::RemoveBetween(lines, "BEGIN", "END");
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(StringExtensionTest, GenerateBase64DrawsFromTheAlphabet) {
    Engine::ScriptedRandomSource source;
    // Random is given the address of a local object, so it has to be reset before the test ends,
    // or later draws would go through a dangling pointer.
    Engine::Random::SetSource(&source);
    for (int v : {0, 25, 26, 63, 64})
        source.PushRange(v, 0, 65);
    // The draws pin the corners of the alphabet: 0 is A, 25 is Z, 26 is a, 63 is / and 64 is =.
    // Since "=" is drawn like the other characters it can turn up in the middle, so the result
    // need not decode as Base64.
    EXPECT_EQ(StringExtension::GenerateBase64(5), "AZa/=");
    Engine::Random::ResetForTests();
    EXPECT_EQ(StringExtension::GenerateBase64(0), "");
    EXPECT_THROW(StringExtension::GenerateBase64(-1), Vexo::ArgumentOutOfRangeError);
}

TEST_F(StringExtensionTest, GenerateUnicodeStaysBelowTheSurrogatesAndAdvancesOneGenerator) {
    const std::string a = StringExtension::GenerateUnicode(200);
    const std::string b = StringExtension::GenerateUnicode(200);
    EXPECT_NE(a, b); // back-to-back calls do not repeat a fresh seed
    // The length asked for is in UTF-16 units. The UTF-8 string can be longer in bytes, so it is
    // converted back before counting.
    const std::u16string units = Engine::Utf::ToUtf16(a);
    ASSERT_EQ(units.size(), 200u);
    // Surrogates begin at 0xD800. Staying below them makes each unit a character of its own, so
    // the text converts to valid UTF-8 without pairing.
    for (char16_t u : units)
        EXPECT_LE(u, 0xD7FE);
    EXPECT_TRUE(Engine::Utf::IsValidUtf8(a));
    EXPECT_THROW(StringExtension::GenerateUnicode(-1), Vexo::ArgumentOutOfRangeError);

    StringExtension::SeedUnicodeForTests(0);
    const std::string again = StringExtension::GenerateUnicode(200);
    // The second seeding is needed to start the sequence again; without it the next call would
    // carry on where the last one stopped.
    StringExtension::SeedUnicodeForTests(0);
    EXPECT_EQ(StringExtension::GenerateUnicode(200), again); // one seeded generator behind every call
}
