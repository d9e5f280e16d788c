/*
 * Pulls texts through JsonReader token by token and compares what comes back. Two helpers do the
 * pulling: Tokens flattens the run of tokens into one line of words, and ErrorOf turns a failure
 * into its message. The two parameterized suites feed tables of texts to these helpers. The tests
 * after them drive a reader by hand, where the moment of a call, the source of the text or the
 * nesting depth matters.
 */
#include "ExternalShared/serialization/json/JsonReader.h"
#include "ExternalShared/serialization/json/JsonException.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace WJson;

namespace {

// The tokens of the whole text, one word each: "[", "]", "{", "}", "P:name", "i:1", "l:1",
// "d:1", "s:text", "b:true", "null", and "|" where a top-level value ended.
std::string Tokens(JsonReader& reader) {
    std::string out;
    // The loop ends when Read returns false. A JsonException from Read passes through to the
    // caller, and the words gathered so far are lost with it.
    while (reader.Read()) {
        if (!out.empty()) out += ' ';
        switch (reader.Token()) {
        case JsonToken::ArrayStart:
            out += '[';
            break;
        case JsonToken::ArrayEnd:
            out += ']';
            break;
        case JsonToken::ObjectStart:
            out += '{';
            break;
        case JsonToken::ObjectEnd:
            out += '}';
            break;
        case JsonToken::PropertyName:
            out += "P:" + reader.StringValue();
            break;
        case JsonToken::Int:
            out += "i:" + std::to_string(reader.IntValue());
            break;
        case JsonToken::Long:
            out += "l:" + std::to_string(reader.LongValue());
            break;
        // The braces give the stream a scope of its own, because the later case labels may not
        // jump past its initialization.
        case JsonToken::Double: {
            std::ostringstream text;
            // A stream prints up to six significant digits and drops trailing zeros, so 1.0
            // becomes d:1 and 1E2 becomes d:100. std::to_string would give 1.000000 instead.
            text << reader.DoubleValue();
            out += "d:" + text.str();
            break;
        }
        case JsonToken::String:
            out += "s:" + reader.StringValue();
            break;
        case JsonToken::Boolean:
            out += reader.BoolValue() ? "b:true" : "b:false";
            break;
        case JsonToken::Null:
            out += "null";
            break;
        case JsonToken::None:
            out += "none";
            break;
        }
        // Asked after the token is written, so the bar follows the bracket that closes the
        // top-level value: "[] {}" gives "[ ] | { } |".
        if (reader.EndOfJson()) out += " |";
    }
    return out;
}

// Leaves both reader switches alone, so the table rows with comments and single quotes also show
// that a fresh reader accepts them.
std::string Tokens(const std::string& text) {
    JsonReader reader(text);
    return Tokens(reader);
}

// Reads the whole text, drops the tokens and returns the message of the JsonException that stopped
// it, or "no error". Other exception types are not caught here and fail the calling test.
std::string ErrorOf(const std::string& text, bool comments = true, bool single = true) {
    JsonReader reader(text);
    // Both switches are set before the first Read, so they hold for the whole text.
    reader.AllowComments(comments);
    reader.AllowSingleQuotedStrings(single);
    try {
        // The body is empty because Read itself does the parsing; going on to the end lets an
        // error late in the text come out.
        while (reader.Read()) {
        }
    } catch (const JsonException& e) {
        return e.what();
    }
    return "no error";
}

// One table row. The name becomes part of the test's name, so it must be unique within the table
// and made of letters and digits.
struct TokenCase {
    const char* name;
    std::string text;
    std::string tokens;
};

class ReaderTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(ReaderTokens, ReadsTheExpectedTokens) { EXPECT_EQ(Tokens(GetParam().text), GetParam().tokens); }

// Some rows fix results that are easy to break. Twenty digits, or 1e400, give an Int of 0 and no
// error, while a bare top-level 5 gives no token at all. The pair D83D DE00 joins to 0x10000 +
// 0xF400 + 0x200 = U+1F600, written as four UTF-8 bytes, and a lone half becomes U+FFFD. The long
// strings put an escape or the closing quote after runs of seven, eight and sixteen plain
// characters, so a reader that copies in blocks is tried at their edges.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderTokens,
    testing::Values(TokenCase{"IntArray", "[1,2]", "[ i:1 i:2 ] |"},
                    TokenCase{"ObjectWithDouble", R"({"a":1.0})", "{ P:a d:1 } |"},
                    TokenCase{"Literals", "[true,false,null]", "[ b:true b:false null ] |"},
                    TokenCase{"Empty", "[] {}", "[ ] | { } |"},
                    TokenCase{"Nested", R"({"a":[{"b":"c"}],"d":{}})", "{ P:a [ { P:b s:c } ] P:d { } } |"},
                    TokenCase{"SingleQuotes", "{'a':'b'}", "{ P:a s:b } |"},
                    TokenCase{"LineAndBlockComments", "[1, // one\n 2 /* two */ ]", "[ i:1 i:2 ] |"},
                    TokenCase{"CommentBeforeValue", "/* head */ [1]", "[ i:1 ] |"},
                    TokenCase{"VerticalTabAndFormFeedAreSpace", "[\v1\f,\r\n2\t]", "[ i:1 i:2 ] |"},
                    TokenCase{"EscapedCharacters", R"(["\"\\\/\b\f\n\r\t\'"])", "[ s:\"\\/\b\f\n\r\t' ] |"},
                    TokenCase{"UnicodeEscape", R"(["\u00e9"])", "[ s:\xC3\xA9 ] |"},
                    TokenCase{"SurrogatePairIsOneCodePoint", R"(["\uD83D\uDE00"])",
                              "[ s:\xF0\x9F\x98\x80 ] |"},
                    TokenCase{"LoneSurrogateIsReplaced", R"(["\uD83Dx"])", "[ s:\xEF\xBF\xBDx ] |"},
                    TokenCase{"RawControlCharactersKept", "[\"a\tb\x01\"]", "[ s:a\tb\x01 ] |"},
                    TokenCase{"RawUtf8Kept", "[\"caf\xC3\xA9\"]", "[ s:caf\xC3\xA9 ] |"},
                    TokenCase{"EmptyString", R"([""])", "[ s: ] |"},
                    TokenCase{"LongRunsWithEscapesAtBlockEdges",
                              R"(["0123456789abcdef","01234567\"x","0123456\n89abcdefgh\\"])",
                              "[ s:0123456789abcdef s:01234567\"x s:0123456\n89abcdefgh\\ ] |"},
                    TokenCase{"SingleQuotedRunKeepsDoubleQuotes", "['0123456789\"abcdef']",
                              "[ s:0123456789\"abcdef ] |"},
                    TokenCase{"IntLimits", "[2147483647,-2147483648]", "[ i:2147483647 i:-2147483648 ] |"},
                    TokenCase{"LongAboveInt", "[2147483648,9223372036854775807]",
                              "[ l:2147483648 l:9223372036854775807 ] |"},
                    TokenCase{"LongBelowIntAndAroundEighteenDigits",
                              "[-2147483649,999999999999999999,1000000000000000000,-9223372036854775808]",
                              "[ l:-2147483649 l:999999999999999999 l:1000000000000000000 "
                              "l:-9223372036854775808 ] |"},
                    TokenCase{"TwentyDigitsReadAsIntZero", "[12345678901234567890]", "[ i:0 ] |"},
                    TokenCase{"NegativeZeroIsInt", "[-0]", "[ i:0 ] |"},
                    TokenCase{"ExponentIsDouble", "[1E2,2e-1,1.5]", "[ d:100 d:0.2 d:1.5 ] |"},
                    TokenCase{"DoubleOutOfRangeReadsAsIntZero", "[1e400]", "[ i:0 ] |"},
                    TokenCase{"SeveralTopLevelValues", "[1][2]", "[ i:1 ] | [ i:2 ] |"},
                    TokenCase{"BareNumberGivesNothing", "5", ""}, TokenCase{"EmptyTextGivesNothing", "", ""},
                    TokenCase{"OnlyCommentGivesNothing", "// nothing", ""}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// The two flags come last and default to true, so a row names them just when it switches comments
// or single quotes off.
struct ReaderErrorCase {
    const char* name;
    std::string text;
    std::string message;
    bool comments = true;
    bool single = true;
};

class ReaderErrors : public testing::TestWithParam<ReaderErrorCase> {};

TEST_P(ReaderErrors, FailsWithTheExactMessage) {
    const ReaderErrorCase& c = GetParam();
    // The whole message is compared, so rewording one in the reader means changing these rows too.
    EXPECT_EQ(ErrorOf(c.text, c.comments, c.single), c.message);
}

// The messages come in three kinds. A well-formed token in the wrong place is named by its
// character code or kind, so the ] in [1,] is reported as 93. A character that cannot continue the
// current token is shown itself: [tru] fails at the ] and [01] at the 1. Text that stops too early
// gives the "proper JSON text" message. Spacing can change the kind: {1 :2} fails on the token
// Number, but [1:2] fails on the character ':' that touches the digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderErrors,
    testing::Values(
        ReaderErrorCase{"TrailingCommaInArray", "[1,]", "Invalid token '93' in input string"},
        ReaderErrorCase{"TrailingCommaInObject", R"({"a":1,})", "Invalid token '125' in input string"},
        ReaderErrorCase{"TopLevelString", R"("a")", "Invalid token '34' in input string"},
        ReaderErrorCase{"MissingComma", "[1 2]", "Invalid token 'Number' in input string"},
        ReaderErrorCase{"NumberAsName", "{1 :2}", "Invalid token 'Number' in input string"},
        ReaderErrorCase{"MissingColon", R"({"a" 1})", "Invalid token 'Number' in input string"},
        ReaderErrorCase{"UnknownEscape", R"(["\q"])", "Invalid character 'q' in input string"},
        ReaderErrorCase{"BadHexDigit", R"(["\u12G4"])", "Invalid character 'G' in input string"},
        ReaderErrorCase{"LeadingZero", "[01]", "Invalid character '1' in input string"},
        ReaderErrorCase{"CutLiteral", "[tru]", "Invalid character ']' in input string"},
        ReaderErrorCase{"NumberThenColon", "[1:2]", "Invalid character ':' in input string"},
        ReaderErrorCase{"NonAsciiOutsideString", "[\xC3\xA9]",
                        "Invalid character '\xC3\xA9' in input string"},
        ReaderErrorCase{"SingleQuotesOff", "{'a':'b'}", "Invalid character ''' in input string", true, false},
        ReaderErrorCase{"CommentsOff", "[1,/* x */2]", "Invalid character '/' in input string", false, true},
        ReaderErrorCase{"CutArray", "[1", "Input doesn't evaluate to proper JSON text"},
        ReaderErrorCase{"CutObject", R"({"a":)", "Input doesn't evaluate to proper JSON text"},
        ReaderErrorCase{"UnterminatedString", R"(["abc)", "Input doesn't evaluate to proper JSON text"},
        ReaderErrorCase{"UnterminatedComment", "[1, /* never closed",
                        "Input doesn't evaluate to proper JSON text"},
        ReaderErrorCase{"CutEscape", R"(["\u00)", "Input doesn't evaluate to proper JSON text"}),
    [](const testing::TestParamInfo<ReaderErrorCase>& info) { return std::string(info.param.name); });

TEST(JsonReader, ValuesCarryTheirTypes) {
    // 3000000000 is above the int limit of 2147483647, so it has to arrive as a 64-bit value.
    JsonReader reader(R"({"n":"x","i":7,"l":3000000000,"d":0.5,"b":true,"z":null})");
    std::vector<JsonValue> values;
    while (reader.Read())
        values.push_back(reader.Value());
    // Two braces and six pairs of name and value make 14. Names sit at the odd indexes 1 to 11 and
    // their values at the even indexes 2 to 12.
    ASSERT_EQ(values.size(), 14u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(values[0])); // {
    EXPECT_EQ(std::get<std::string>(values[1]), "n");
    EXPECT_EQ(std::get<std::string>(values[2]), "x");
    EXPECT_EQ(std::get<std::int32_t>(values[4]), 7);
    EXPECT_EQ(std::get<std::int64_t>(values[6]), 3000000000LL);
    EXPECT_EQ(std::get<double>(values[8]), 0.5);
    EXPECT_EQ(std::get<bool>(values[10]), true);
    // A null holds monostate just as the opening brace does, so Value alone cannot tell them
    // apart; Token can.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(values[12]));
}

TEST(JsonReader, EndOfJsonIsSetAfterEachTopLevelValue) {
    JsonReader reader("[1][2]");
    ASSERT_TRUE(reader.Read());
    EXPECT_FALSE(reader.EndOfJson());
    ASSERT_TRUE(reader.Read());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::ArrayEnd);
    // The flag belongs to the closing bracket just read. The next Read moves on to the second
    // array and clears it.
    EXPECT_TRUE(reader.EndOfJson());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::ArrayStart);
    EXPECT_FALSE(reader.EndOfJson());
}

TEST(JsonReader, CloseEndsReadingForGood) {
    JsonReader reader("[1,2]");
    ASSERT_TRUE(reader.Read());
    // Closed in the middle of the array: Read then returns false, where a text that really stopped
    // here would raise a JsonException.
    reader.Close();
    EXPECT_TRUE(reader.EndOfInput());
    EXPECT_FALSE(reader.Read());
    reader.Close(); // a second close is harmless
}

TEST(JsonReader, ReadsFromAStreamAndRefusesANullOne) {
    auto* stream = new std::istringstream("[1]");
    JsonReader reader(stream, true);
    EXPECT_EQ(Tokens(reader), "[ i:1 ] |");
    // A null stream is a caller's mistake, so it is reported as std::invalid_argument and not as a
    // JsonException.
    EXPECT_THROW(JsonReader(nullptr), std::invalid_argument);
}

// A borrowed text is read in place and only up to its end, even inside a longer buffer.
TEST(JsonReader, ReadsABorrowedTextInPlace) {
    // A named string, because the views below point into it and it must outlive both readers.
    const std::string buffer = "[1,  \"a\"]{ and what follows is not JSON";
    // The first nine characters are exactly the array [1,  "a"], so the brace behind it must not
    // be seen.
    JsonReader reader(std::string_view(buffer).substr(0, 9), JsonReader::Borrowed{});
    EXPECT_EQ(Tokens(reader), "[ i:1 s:a ] |");
    // One character more takes in the opening brace, which starts a second value that never
    // closes.
    JsonReader cut(std::string_view(buffer).substr(0, 10), JsonReader::Borrowed{});
    EXPECT_THROW(Tokens(cut), JsonException);
}

TEST(JsonReader, NestingIsLimited) {
    // Builds depth opening brackets followed by as many closing ones, so 2 gives [[]].
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    JsonReader deepest(nested(JsonReader::MaxDepth));
    EXPECT_NO_THROW(Tokens(deepest));
    // The limit is inclusive: MaxDepth levels pass and one more fails.
    EXPECT_EQ(ErrorOf(nested(JsonReader::MaxDepth + 1)), "Input nests deeper than 512 levels");
    // A depth bomb fails cleanly instead of growing the parser stack without end.
    EXPECT_EQ(ErrorOf(std::string(100000, '[')), "Input nests deeper than 512 levels");
    // A second { stands where a property name is due, so this fails at depth one, before the limit
    // matters; 123 is the code of {.
    EXPECT_EQ(ErrorOf(std::string(100000, '{')), "Invalid token '123' in input string");
    // Putting a name before each brace makes the nesting valid, so the objects do reach the depth
    // limit.
    std::string objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    EXPECT_EQ(ErrorOf(objects), "Input nests deeper than 512 levels");
}

TEST(JsonReader, DepthCountsAgainForEachTopLevelValue) {
    // One value is 300 deep and fits under 512, but two would make 600 if the depth were not given
    // back when a value closes.
    const std::string value = std::string(300, '[') + std::string(300, ']');
    EXPECT_NO_THROW(ErrorOf(value + value + value));
    EXPECT_EQ(ErrorOf(value + value + value), "no error");
}

} // namespace
