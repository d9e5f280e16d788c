// The reader's direct scanner against the lexer-and-automaton reader it replaced: on the fuzz
// seeds, their mutations and generated documents, both must hand out the same tokens, values
// and end flags, and fail at the same token with the same error.
#include "ReferenceReader.h"
#include "support/FuzzCorpus.h"

#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// One set of reader switches for a run. The defaults turn both on, and ExpectSame uses them when a
// test passes no options of its own.
struct Options {
    bool comments = true;
    bool single = true;
};

// Turns a value into text that can be compared as a string. The leading letter keeps the types
// apart: a 32-bit 1 gives "i1", a 64-bit 1 gives "l1", and the string "true" gives "strue", not
// "true". The case numbers follow the order of the alternatives in JsonValue; if that order
// changes, std::get throws std::bad_variant_access here.
std::string Shown(const WJson::JsonValue& value) {
    switch (value.index()) {
    case 1:
        return "i" + std::to_string(std::get<std::int32_t>(value));
    case 2:
        return "l" + std::to_string(std::get<std::int64_t>(value));
    case 3: {
        char buffer[40];
        // 17 significant digits tell any two different finite doubles apart, so a result that is
        // off by the last bit shows up. Negative zero prints as "-0" and so differs from zero.
        std::snprintf(buffer, sizeof buffer, "d%.17g", std::get<double>(value));
        return buffer;
    }
    case 4:
        return std::get<bool>(value) ? "true" : "false";
    case 5:
        return "s" + std::get<std::string>(value);
    default:
        // Index 0 ends up here, so a token without a value is shown as "-".
        return "-";
    }
}

// Every token with its value and the reader's flags, then how the reading stopped.
template <class Reader> std::vector<std::string> Trace(const std::string& text, Options options) {
    std::vector<std::string> trace;
    try {
        Reader reader(text);
        reader.AllowComments(options.comments);
        reader.AllowSingleQuotedStrings(options.single);
        // A cap keeps a reader that never ends from hanging the test.
        for (int i = 0; i < 100000; ++i) {
            // The state is recorded before the result is tested, so the Read that returns false
            // also leaves an entry and the final token and end flags are compared too.
            const bool more = reader.Read();
            trace.push_back(std::to_string(static_cast<int>(reader.Token())) + " " + Shown(reader.Value()) +
                            " " + (reader.EndOfJson() ? "j" : "") + (reader.EndOfInput() ? "e" : ""));
            if (!more) break;
        }
    } catch (const WJson::JsonException& error) {
        trace.push_back(std::string("JsonException: ") + error.what());
    } catch (const std::exception& error) {
        // The different prefix makes an exception of another type count as a difference even when
        // its message is the same.
        trace.push_back(std::string("other: ") + error.what());
    }
    return trace;
}

// Takes the reference reader's trace as the expected one. It has to return void because ASSERT_EQ
// leaves the function with a plain return.
void ExpectSame(const std::string& text, Options options = {}) {
    const auto expected = Trace<JsonReference::ReferenceReader>(text, options);
    const auto actual = Trace<WJson::JsonReader>(text, options);
    // A failed ASSERT ends just this helper, so the calling loop goes on to its next text. The
    // text and switches are printed because a loop gives no other hint of which input failed.
    ASSERT_EQ(actual, expected) << "text: " << text << " comments " << options.comments << " single "
                                << options.single;
}

void ExpectSameAllOptions(const std::string& text) {
    // Three of the four combinations run: both on, both off, and comments without single quotes.
    for (const Options options : {Options{true, true}, Options{false, false}, Options{true, false}})
        ExpectSame(text, options);
}

TEST(JsonReaderEquivalence, HandWrittenEdges) {
    // The cases are C strings, so none can hold a NUL character. A doubled backslash reaches the
    // reader as one, while \xC3 is a raw byte. A C++ hex escape takes in every hex digit after it,
    // so don't put a digit or a letter from a to f straight after such a byte.
    const char* const cases[] = {
        "",
        " ",
        "[",
        "[]",
        "{}",
        "[] ",
        "[]]",
        "[] x",
        "[1",
        "[1]",
        "[1 ]",
        "[1 x]",
        "[1 2]",
        "[1,]",
        "[,1]",
        "[-]",
        "[-0]",
        "[-01]",
        "[01]",
        "[0.]",
        "[0.5]",
        "[1.5.2]",
        "[1e]",
        "[1e+]",
        "[1e+,]",
        "[1e5e]",
        "[1E-3]",
        "[1.2e3.4]",
        "[12345678901234567890]",
        "[9223372036854775807]",
        "[-2147483649]",
        "[1:]",
        "[1\"]",
        "[true]",
        "[tru]",
        "[truex]",
        "[true1]",
        "[fals]",
        "[false,null]",
        "[nul",
        "[nulL]",
        "{\"a\":1}",
        "{\"a\" 1}",
        "{\"a\" \"\\x\"}",
        "{\"a\":}",
        "{\"a\":1,}",
        "{,}",
        "{\"a\":1 \"b\":2}",
        "{\"a\":1]",
        "[1}",
        "{1:2}",
        "\"a\"",
        "1",
        "true",
        "[\"abc",
        "[\"a\\",
        "[\"a\\u12",
        "[\"a\\u12G4\"]",
        "[\"\\ud83d\\ude00\"]",
        "[\"\\ud83d\"]",
        "[\"\\ude00\\ud83d\"]",
        "[\"\\ud83dx\"]",
        "[\"\\ud83d\\n\"]",
        "[\"\\ud83d\\ud83d\\ude00\"]",
        "[\"\\b\\f\\n\\r\\t\\/\\\\\\'\\\"\"]",
        "['a']",
        "['a\"b']",
        "['a\\'b']",
        "['a'",
        "[/* c */1]",
        "[// c\n1]",
        "[1// c\n]",
        "[1/]",
        "[/",
        "[/x]",
        "/* open",
        "// open",
        "[/*/]",
        "[/**/]",
        "[/***/]",
        "[/* * / */]",
        "[] []",
        "[]{}",
        "{} [",
        "[]\n[1]",
        "[\"\xC3\xA9\"]",
        "[\xC3\xA9]",
        "[\xFF]",
        "[\xE2\x82]",
        "[1\xC3\xA9]",
        "{\"\xF0\x9F\x98\x80\":[{}]}",
        "[[[[]]]]",
        "[[[[]]]",
        "[\t\n\v\f\r1]",
        "[1\t]",
        "[1\v,2]",
        "[\"a\"\"b\"]",
        "[[],[{}],{\"a\":[]}]",
        "[:]",
        "[\"a\":1]",
        "{\"a\"::1}",
        "[-x]",
        "[- 1]",
        "[0x1]",
        "[.5]",
        "[+1]",
        "[1e+-2]",
    };
    for (const char* text : cases)
        ExpectSameAllOptions(text);
}

TEST(JsonReaderEquivalence, DepthLimit) {
    // The depths lie on both sides of 512, with 600 well past it. Each is tried closed in full,
    // cut off at the deepest point, and with a bad character there, so a depth error and a syntax
    // error must come in the same order from both readers.
    for (const int depth : {511, 512, 513, 600}) {
        const std::string open(static_cast<std::size_t>(depth), '[');
        ExpectSame(open + std::string(static_cast<std::size_t>(depth), ']'));
        ExpectSame(open);
        ExpectSame(open + "x");
    }
}

TEST(JsonReaderEquivalence, FuzzSeedsAndTheirMutations) {
    const auto seeds = TestSupport::FuzzCorpusSeeds("json");
    // Without this check, a corpus that failed to load would leave the loop with nothing to do and
    // the test would pass.
    ASSERT_GE(seeds.size(), 10u);
    // The seed is fixed and the standard defines the engine's sequence, so a failing mutation
    // comes back on the next run. The engine is shared by all seeds, so adding a corpus entry can
    // change the mutations of those after it.
    std::mt19937 random(20261227);
    const std::string_view structural = "[]{}:,\"'\\/*0-eE.tfnu \n";
    for (const auto& seed : seeds) {
        const std::string whole(seed.begin(), seed.end());
        ExpectSameAllOptions(whole);
        // Dropping the first byte usually takes the opening symbol away, so the rest of the
        // document is met out of place.
        if (!whole.empty()) ExpectSameAllOptions(whole.substr(1));
        for (int round = 0; round < 300; ++round) {
            // Each round starts from a fresh copy, so mutations don't pile up over the 300 rounds.
            auto bytes = seed;
            TestSupport::MutateSeed(bytes, random, structural, 0);
            ExpectSameAllOptions(std::string(bytes.begin(), bytes.end()));
        }
    }
}

// A random document of every construct, with white space and comments between symbols.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    // Writes one to three containers in a row, so many texts go on after the first document has
    // ended. Each call carries on the random sequence, so repeated calls give different documents.
    std::string Document() {
        std::string out;
        const int count = 1 + Pick(3);
        for (int i = 0; i < count; ++i) {
            Gap(out);
            Container(out, 0);
        }
        Gap(out);
        return out;
    }

private:
    // Gives a number from 0 to n - 1; n must be above zero, or the remainder divides by zero. A
    // plain remainder gives the same picks with every standard library, which
    // std::uniform_int_distribution does not promise.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

    // Four of the eight picks write nothing, so about half of the symbols stand directly side by
    // side.
    void Gap(std::string& out) {
        switch (Pick(8)) {
        case 0:
            out += ' ';
            break;
        case 1:
            out += "\n\t";
            break;
        case 2:
            out += "/* c */";
            break;
        case 3:
            // The newline is part of the piece; without it the comment would swallow the symbols
            // that follow.
            out += "// c\n";
            break;
        default:
            break;
        }
    }

    // Writes a string of 0 to 23 pieces, not characters. The separate halves of a surrogate pair
    // can meet by chance or stay alone, so paired, lone and reversed surrogates all occur.
    void Text(std::string& out) {
        const char quote = Pick(6) == 0 ? '\'' : '"';
        out += quote;
        const int length = Pick(24);
        static const char* const pieces[] = {"a",
                                             "bc",
                                             " ",
                                             "\\n",
                                             "\\\"",
                                             "\\'",
                                             "\\\\",
                                             "\\/",
                                             "\\u00e9",
                                             "\\ud83d\\ude00",
                                             "\\ud83d",
                                             "\\ude00",
                                             "\xC3\xA9",
                                             "\"",
                                             "'",
                                             "\\t",
                                             "0123456789abcdef",
                                             "\\u0000",
                                             "\x01",
                                             "\\b"};
        for (int i = 0; i < length; ++i) {
            const std::string piece = pieces[Pick(static_cast<int>(std::size(pieces)))];
            // A bare quote of the kind that opened the string would close it early, so it is left
            // out. The other kind stays, and so does an escaped quote, which is two characters
            // long.
            if (piece.size() == 1 && piece[0] == quote) continue;
            out += piece;
        }
        out += quote;
    }

    void Scalar(std::string& out) {
        // The whole numbers sit on both sides of the 32-bit and 64-bit signed limits, and 1e400 is
        // beyond the range of a double.
        static const char* const numbers[] = {"0",
                                              "-0",
                                              "1",
                                              "-1",
                                              "42",
                                              "2147483647",
                                              "2147483648",
                                              "-2147483648",
                                              "-2147483649",
                                              "9223372036854775807",
                                              "9223372036854775808",
                                              "123456789012345678",
                                              "1234567890123456789",
                                              "1.5",
                                              "-0.25",
                                              "1e10",
                                              "1E+2",
                                              "2e-3",
                                              "3.25e2",
                                              "1e400",
                                              "0.1e1"};
        switch (Pick(6)) {
        case 0:
            out += numbers[Pick(static_cast<int>(std::size(numbers)))];
            // Gap alone puts white space after a number one time in four; with this extra space it
            // is one in two, so both ways of ending a number are common.
            if (Pick(3) == 0) out += ' ';
            break;
        case 1:
            out += "true";
            break;
        case 2:
            out += "false";
            break;
        case 3:
            out += "null";
            break;
        // Picks 4 and 5 both land here, so a third of the scalars are strings.
        default:
            Text(out);
            break;
        }
    }

    void Value(std::string& out, int depth) {
        // Containers run from depth 0 to depth 6, which limits the nesting to seven levels. A
        // container holds 2.5 values on average and a quarter of them nest, about 0.6 inner
        // containers each, so documents stay small.
        if (depth < 6 && Pick(4) == 0) {
            Container(out, depth + 1);
        } else {
            Scalar(out);
        }
    }

    // Writes an array or an object of 0 to 5 entries with its commas and colons in place, so the
    // text is well formed until a test mutates or cuts it. An empty one gets no gap between its
    // brackets.
    void Container(std::string& out, int depth) {
        const bool array = Pick(2) == 0;
        out += array ? '[' : '{';
        const int count = Pick(6);
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += ',';
            Gap(out);
            if (!array) {
                Text(out);
                Gap(out);
                out += ':';
                Gap(out);
            }
            Value(out, depth);
            Gap(out);
        }
        out += array ? ']' : '}';
    }

    // Every choice draws from this engine, so one more or one fewer Pick changes all the text
    // generated after it.
    std::mt19937 random_;
};

TEST(JsonReaderEquivalence, GeneratedDocumentsAndTheirMutations) {
    Generator generator(27);
    // Mutations have their own engine, so changing how they draw leaves the generated documents as
    // they are.
    std::mt19937 random(2027);
    const std::string_view structural = "[]{}:,\"'\\/*0-+eE.tfnul \n\t";
    for (int round = 0; round < 4000; ++round) {
        const std::string text = generator.Document();
        ExpectSameAllOptions(text);
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        TestSupport::MutateSeed(bytes, random, structural, 0);
        ExpectSameAllOptions(std::string(bytes.begin(), bytes.end()));
        // Every cut of a short document: the end of the text at each symbol.
        if (round % 40 == 0 && text.size() < 400) {
            for (std::size_t cut = 0; cut < text.size(); ++cut)
                ExpectSame(text.substr(0, cut));
        }
    }
}

} // namespace

namespace {

// Integers around the eight-digit blocks and the 18-digit edge, decimals around the 15-digit
// edge and every fraction length, each alone and before each kind of end.
TEST(JsonReaderEquivalence, NumberFormsAroundTheDirectConversions) {
    std::vector<std::string> numbers;
    const std::string digits = "98765432109876543210987";
    for (std::size_t n = 1; n <= 21; ++n) {
        numbers.push_back(digits.substr(0, n));
        numbers.push_back("-" + digits.substr(0, n));
        // Replaces the first zero with a one, giving a power of ten: n = 3 makes "100". With the
        // nines on the next line, "999", this covers the smallest and largest number of each
        // length.
        numbers.push_back(std::string(n, '0').replace(0, 1, "1"));
        numbers.push_back(std::string(n, '9'));
    }
    for (std::size_t whole = 1; whole <= 9; ++whole) {
        for (std::size_t fraction = 1; fraction <= 17; ++fraction) {
            // The fraction takes up the digits where the whole part stopped, and substr ends with
            // the string, so the totals go from 2 to 23 digits and pass the 15-digit edge with the
            // point in different places.
            const std::string text = digits.substr(0, whole) + "." + digits.substr(whole, fraction);
            numbers.push_back(text);
            numbers.push_back("-" + text);
            // The smallest fraction of each length: a length of 3 gives "0.001".
            numbers.push_back("0." + std::string(fraction - 1, '0') + "1");
            numbers.push_back(text + "e2");
        }
    }
    for (const char* text : {"0.0", "-0.0", "-0", "0.5", "9007199254740993.5", "999999999999999.9",
                             "0.30000000000000004", "12345678.12345678", "1.7976931348623157", "00000000"})
        numbers.push_back(text);
    std::mt19937 random(105);
    for (int i = 0; i < 3000; ++i) {
        // Up to eight digits before the point and one to nine after it, so the totals fall on both
        // sides of 15.
        std::string text = std::to_string(random() % 100000000);
        text += '.';
        const int fraction = 1 + static_cast<int>(random() % 9);
        for (int d = 0; d < fraction; ++d)
            text += static_cast<char>('0' + random() % 10);
        numbers.push_back(text);
    }
    for (const std::string& number : numbers) {
        // The last ending closes the array with the wrong bracket, so the number has to be
        // finished before the error is met.
        for (const char* end : {"]", " ]", ",1]", "}"})
            ExpectSame("[" + number + end);
        ExpectSame("{\"n\":" + number + "}");
    }
}

} // namespace

namespace {

// White space runs of every length around the sixteen-character blocks, of each kind and
// mixed, between symbols, before a bad character and at the end of a cut text; every start
// offset so a run crosses the block edges in every place.
TEST(JsonReaderEquivalence, WhiteSpaceRunsAroundTheBlockWidth) {
    const std::string kinds[] = {" ", "\t", "\n", "\r", "\v", "\f", " \n\t\r\v\f"};
    for (const std::string& kind : kinds) {
        for (std::size_t length = 0; length <= 40; ++length) {
            std::string run;
            // Whole copies are added until the run is long enough, then resize trims it. The mixed
            // kind has six characters, so length 8 takes two copies and drops the last four;
            // length 0 skips the loop.
            while (run.size() < length)
                run += kind;
            run.resize(length);
            for (std::size_t lead = 0; lead < 3; ++lead) {
                const std::string pad(lead, ' ');
                ExpectSame(pad + "[" + run + "1" + run + "," + run + "\"a\"" + run + "]" + run);
                ExpectSame(pad + "{" + run + "\"k\"" + run + ":" + run + "true" + run + "}");
                ExpectSame(pad + "[" + run + "x]");
                // Backspace is the code just below tab, so it checks the lower edge of the white
                // space range.
                ExpectSame(pad + "[" + run + "\x08]");
                // Where char is signed these bytes are negative, so a comparison with the space
                // character could take them for something below it.
                ExpectSame(pad + "[" + run + "\xC3\xA9]");
                ExpectSame(pad + "[1" + run);
                ExpectSame(pad + "[" + run);
                ExpectSame(pad + "[]" + run + "[" + run + "]" + run);
                // The line comment brings its own newline, so the run after it is read as white
                // space even when its kind has none.
                ExpectSameAllOptions(pad + "[" + run + "/* c */" + run + "2" + run + "// c\n" + run + "]");
            }
        }
    }
}

// Numbers of 15 to 20 significant digits, with points, exponents and their signs, each whole and
// cut off at every character, alone and before each kind of end.
TEST(JsonReaderEquivalence, LongNumbersExponentsAndCuts) {
    std::vector<std::string> numbers;
    const std::string digits = "12345678901234567890123";
    for (std::size_t n = 15; n <= 20; ++n) {
        const std::string all = digits.substr(0, n);
        numbers.push_back(all);
        numbers.push_back("-" + all);
        numbers.push_back(std::string(n, '9'));
        numbers.push_back("-" + std::string(n, '9'));
        // Moving the point changes the size that the exponent works on: 1.23e308 still fits a
        // double, while 1234.5e308 does not. In the same way 1.2e-330 becomes zero, but with ten
        // digits before the point e-330 still leaves a tiny subnormal value.
        for (std::size_t point = 1; point < n; point += 3) {
            const std::string decimal = all.substr(0, point) + "." + all.substr(point);
            numbers.push_back(decimal);
            numbers.push_back("-" + decimal);
            for (const char* exponent : {"e0", "E5", "e-7", "e+22", "e-308", "e-330", "e308", "e309", "E400"})
                numbers.push_back(decimal + exponent);
        }
        numbers.push_back("0." + all);
        numbers.push_back("-0.000" + all);
        numbers.push_back(all + "e-3");
    }
    // Both sides of the signed and unsigned 64-bit limits and of the range of a double. Half of
    // the smallest subnormal lies between 2.4703282292062327e-324 and 2.4703282292062328e-324, so
    // the first rounds to zero and the second to that subnormal.
    for (const char* text : {"9223372036854775807", "9223372036854775808", "-9223372036854775808",
                             "-9223372036854775809", "18446744073709551615", "18446744073709551616",
                             "1000000000000000000", "-1000000000000000000", "4.9406564584124654e-324",
                             "2.2250738585072011e-308", "1.7976931348623157e308", "1.7976931348623159e308",
                             "-2.4703282292062327e-324", "2.4703282292062328e-324", "1e-400", "-1e-400",
                             "0e0", "-0e-0", "0.0000000000000000000001", "123456789012345.67"})
        numbers.push_back(text);
    std::mt19937 random(3017);
    for (int i = 0; i < 2000; ++i) {
        std::string text = std::to_string(random() % 1000);
        text += '.';
        // 12 to 17 digits after the point and one to three before it give 13 to 20 in all.
        const int fraction = 12 + static_cast<int>(random() % 6);
        for (int d = 0; d < fraction; ++d)
            text += static_cast<char>('0' + random() % 10);
        numbers.push_back(text);
    }
    for (const std::string& number : numbers) {
        for (const char* end : {"]", " ]", ",1]", "\n]", "}", "x]"})
            ExpectSame("[" + number + end);
        ExpectSame("{\"n\":" + number + "}");
        // The text ends inside the number, for example "[1.", "[1.5e" or "[1.5e-", so the end of
        // the input is met in each state of reading a number.
        for (std::size_t cut = 1; cut < number.size(); ++cut)
            ExpectSame("[" + number.substr(0, cut));
    }
}

} // namespace

namespace {

// Decimals of 16 to 19 digits with a point, beyond the exact double quotient: the correctly
// rounded double, including values half way between two doubles (ties to even) and runs of
// nines that round up into the next power of two.
TEST(JsonReaderEquivalence, DecimalsOfSixteenToNineteenDigits) {
    // 9007199254740993 is halfway between two doubles and rounds down to ...992, while ...995
    // rounds up to ...996. In the same way 4503599627370497.5 and 4503599627370498.5 both become
    // ...498. Without its point, 1844674407370955161.5 is the largest unsigned 64-bit number.
    std::vector<std::string> numbers = {
        "9007199254740993.0",    "9007199254740995.0",    "4503599627370497.5",   "4503599627370498.5",
        "-4503599627370496.5",   "2251799813685248.75",   "1125899906842624.125", "1125899906842624.375",
        "999999999999999999.9",  "0.9999999999999999999", "1.000000000000000111", "0.0000000000000000001",
        "-0.000000000000000000", "9999999999999999.999",  "1844674407370955161.5"};
    std::mt19937_64 random(1916);
    for (int i = 0; i < 4000; ++i) {
        const std::size_t count = 16 + random() % 4;
        std::string all;
        for (std::size_t d = 0; d < count; ++d)
            all += static_cast<char>('0' + random() % 10);
        // Half of the leading zeros are turned into ones; the rest stay, giving "0." fractions and
        // whole parts that begin with a zero.
        if (all[0] == '0' && random() % 2 == 0) all[0] = '1';
        // The point falls between 1 and count - 1, so there is at least one digit on either side
        // of it.
        const std::size_t point = 1 + random() % (count - 1);
        numbers.push_back((random() % 3 == 0 ? "-" : "") + all.substr(0, point) + "." + all.substr(point));
    }
    for (const std::string& number : numbers)
        ExpectSame("[" + number + "]");
}

} // namespace
