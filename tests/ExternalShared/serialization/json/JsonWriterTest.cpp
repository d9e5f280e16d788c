/*
 * Checks the JSON writer's exact output text, its escaping, its layout and the errors it raises on
 * calls made out of order. Table-driven suites pair a small callback with the text or message
 * expected from it, and most of them go through one helper that wraps the callback in an array.
 * Two further checks compare the writer's fast paths with a slower route: numbers against the
 * general "G" format, and strings against an escaper that works one character at a time. Round
 * trips through the JSON reader confirm that escaped and non-finite values come back as the same
 * text.
 */
#include "ExternalShared/serialization/json/JsonWriter.h"
#include "Engine/core/Color.h"
#include "Engine/core/NumberFormat.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Utf.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"
#include "ExternalShared/serialization/json/JsonEscape.h"
#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

using namespace WJson;

namespace {

// The text of one value written inside an array, brackets removed.
std::string InArray(const std::function<void(JsonWriter&)>& write) {
    // A validating writer refuses a plain value at the top level, so the array gives the callback
    // a legal place to write. Cutting one character from each end assumes compact output, where
    // the brackets are the first and last characters. Several values keep the commas between them:
    // 1 and 2 come back as 1,2.
    JsonWriter writer;
    writer.WriteArrayStart();
    write(writer);
    writer.WriteArrayEnd();
    const std::string text = writer.ToString();
    return text.substr(1, text.size() - 2);
}

struct ValueCase {
    // Becomes the last part of the generated test's name, so it must be unique within the suite
    // and hold only characters that GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::function<void(JsonWriter&)> write;
    std::string text;
};

class WriterValues : public testing::TestWithParam<ValueCase> {};

TEST_P(WriterValues, WritesTheValueText) { EXPECT_EQ(InArray(GetParam().write), GetParam().text); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Doubles are expected with up to 15 significant digits and floats with 7, so 1.0/3.0 and
// 1.0f/3.0f give different texts. 0.0001 still uses fixed notation, while 0.00001 switches to
// 1E-05 with an exponent of at least two digits. JSON has no number for NaN or infinity, so those
// are expected as quoted strings, also inside a vector's component. The engine types are written
// as compact objects with their members in a fixed order.
INSTANTIATE_TEST_SUITE_P(
    Values, WriterValues,
    testing::Values(
        ValueCase{"True", [](JsonWriter& w) { w.Write(true); }, "true"},
        ValueCase{"False", [](JsonWriter& w) { w.Write(false); }, "false"},
        ValueCase{"Int", [](JsonWriter& w) { w.Write(-42); }, "-42"},
        ValueCase{"IntMin", [](JsonWriter& w) { w.Write(std::numeric_limits<std::int32_t>::min()); },
                  "-2147483648"},
        ValueCase{"Long", [](JsonWriter& w) { w.Write(std::int64_t{-9000000000}); }, "-9000000000"},
        ValueCase{"ULong", [](JsonWriter& w) { w.Write(std::numeric_limits<std::uint64_t>::max()); },
                  "18446744073709551615"},
        ValueCase{"WholeDouble", [](JsonWriter& w) { w.Write(2.0); }, "2"},
        ValueCase{"DoubleFifteenDigits", [](JsonWriter& w) { w.Write(1.0 / 3.0); }, "0.333333333333333"},
        ValueCase{"DoubleSmallFixed", [](JsonWriter& w) { w.Write(0.0001); }, "0.0001"},
        ValueCase{"DoubleSmallExponent", [](JsonWriter& w) { w.Write(0.00001); }, "1E-05"},
        ValueCase{"DoubleLargeExponent", [](JsonWriter& w) { w.Write(1.5e20); }, "1.5E+20"},
        ValueCase{"DoubleNegativeZero", [](JsonWriter& w) { w.Write(-0.0); }, "-0"},
        ValueCase{"FloatSevenDigits", [](JsonWriter& w) { w.Write(1.1f); }, "1.1"},
        ValueCase{"FloatThird", [](JsonWriter& w) { w.Write(1.0f / 3.0f); }, "0.3333333"},
        ValueCase{"FloatNaN", [](JsonWriter& w) { w.Write(std::numeric_limits<float>::quiet_NaN()); },
                  "\"NaN\""},
        ValueCase{"FloatInfinity", [](JsonWriter& w) { w.Write(std::numeric_limits<float>::infinity()); },
                  "\"Infinity\""},
        ValueCase{"DoubleNaN", [](JsonWriter& w) { w.Write(kNaN); }, "\"NaN\""},
        ValueCase{"DoubleNegativeInfinity", [](JsonWriter& w) { w.Write(-kInf); }, "\"-Infinity\""},
        ValueCase{"NullString", [](JsonWriter& w) { w.WriteNull(); }, "null"},
        ValueCase{"Vector2", [](JsonWriter& w) { w.Write(Engine::Vector2(1.5f, -2)); },
                  R"({"x":1.5,"y":-2})"},
        ValueCase{"Vector3", [](JsonWriter& w) { w.Write(Engine::Vector3(1, 2, 3)); },
                  R"({"x":1,"y":2,"z":3})"},
        ValueCase{"Vector4", [](JsonWriter& w) { w.Write(Engine::Vector4(1, 2, 3, 4)); },
                  R"({"x":1,"y":2,"z":3,"w":4})"},
        ValueCase{"Quaternion", [](JsonWriter& w) { w.Write(Engine::Quaternion(0, 0, 0, 1)); },
                  R"({"x":0,"y":0,"z":0,"w":1})"},
        ValueCase{"Rect", [](JsonWriter& w) { w.Write(Engine::Rect(1, 2, 30, 40)); },
                  R"({"x":1,"y":2,"width":30,"height":40})"},
        ValueCase{"Color", [](JsonWriter& w) { w.Write(Engine::Color(1, 0.5f, 0, 1)); },
                  R"({"r":1,"g":0.5,"b":0,"a":1})"},
        ValueCase{"CompactNaNComponentQuoted",
                  [](JsonWriter& w) { w.Write(Engine::Vector2(std::numeric_limits<float>::quiet_NaN(), 1)); },
                  R"({"x":"NaN","y":1})"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

struct EscapeCase {
    const char* name;
    // UTF-8 bytes given to the writer. It is a std::string so that control bytes can be passed
    // with an explicit length.
    std::string text;
    std::string written;
};

class WriterEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(WriterEscapes, EscapesTheString) {
    // The expected text includes the surrounding quotes, because InArray removes only the
    // brackets.
    EXPECT_EQ(InArray([&](JsonWriter& w) { w.Write(GetParam().text); }), GetParam().written);
}

// The long cases put a special character next to a multiple of eight bytes. In
// RunEdgesControlAndDelete the control byte sits at index 7 and the delete byte at index 16; its
// literal is split in two because a hex escape would otherwise swallow the digits after it. In
// RunEdgesNonAsciiAcrossABlock the two bytes of one character lie at indexes 7 and 8. U+1F600 lies
// above U+FFFF, so it needs the surrogate pair D83D DE00.
INSTANTIATE_TEST_SUITE_P(
    Strings, WriterEscapes,
    testing::Values(EscapeCase{"Plain", "hello world", R"("hello world")"}, EscapeCase{"Empty", "", R"("")"},
                    EscapeCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                    EscapeCase{"SlashNotEscaped", "a/b", R"("a/b")"},
                    EscapeCase{"NamedControls", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
                    EscapeCase{"OtherControls", std::string("\x01\x1f\x7f", 3), R"("\u0001\u001F\u007F")"},
                    EscapeCase{"NonAsciiUpperCaseHex", "\xC3\xA9t\xC3\xA9", R"("\u00E9t\u00E9")"},
                    // Long runs: every kind of character that needs an escape, at block edges.
                    EscapeCase{"RunEdgesSpaceAndTildeArePlain", "        ~~~~~~~~ ", R"("        ~~~~~~~~ ")"},
                    EscapeCase{"RunEdgesControlAndDelete", std::string("0123456\x1f" "89abcdef\x7f", 17),
                               R"("0123456\u001F89abcdef\u007F")"},
                    EscapeCase{"RunEdgesQuoteAndBackslash", "abcdefgh\"ijklmnop\\", R"("abcdefgh\"ijklmnop\\")"},
                    EscapeCase{"RunEdgesNonAsciiAcrossABlock", "abcdefg\xC3\xA9hijklmno", R"("abcdefg\u00E9hijklmno")"},
                    EscapeCase{"NonBmpAsTwoEscapes", "\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
                    EscapeCase{"QuoteSlashAndAccent", "\"/\xC3\xA9", R"("\"/\u00E9")"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// The writer takes a shortcut for common numbers; it must give the general format's text.
TEST(JsonWriter, NumbersMatchTheGeneralFormat) {
    // Hand-picked values around the points where the text changes form: just below and above
    // 0.0001, around 1e15 for doubles and 1e7 for floats, where rounding to the allowed digits can
    // carry into a new digit. The smallest and largest magnitudes and negative zero are here too.
    std::vector<double> doubles = {0.1 + 0.2,
                                   0.0001,
                                   0.00009999999999999999,
                                   0.000099999,
                                   1e15,
                                   1e15 - 1,
                                   999999999999999.9,
                                   123456789012345.6,
                                   12345678901234.56,
                                   5e-324,
                                   1.7976931348623157e308,
                                   -0.0,
                                   100,
                                   1.0 / 7.0};
    std::vector<float> floats = {0.1f,        0.0001f, 0.000099999f, 1e7f,      9999999.0f, 16777216.0f,
                                 1.0f / 3.0f, 3.4e38f, 1e-45f,       123456.7f, -2.5f};
    // The fixed seed repeats the same engine sequence on every run. The distributions' algorithms
    // are left to the standard library, so another library may draw other values from the same
    // seed.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-8, 17);
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int i = 0; i < 20000; ++i) {
        // Flooring the exponent gives whole powers from -8 to 16, so the samples fall on both
        // sides of the switch to exponent notation, with magnitudes spread evenly over the powers
        // of ten.
        const double value = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
        doubles.push_back(value);
        // Adds a value with at most three decimals, the short kind common in real data. Samples
        // below 0.0005 round to 0 here.
        doubles.push_back(std::round(value * 1000) / 1000);
        floats.push_back(static_cast<float>(value));
    }
    for (double d : doubles) {
        // ASSERT stops at the first mismatch, which keeps one broken rule from printing thousands
        // of failures; the streamed value tells which number it was.
        ASSERT_EQ(InArray([&](JsonWriter& w) { w.Write(d); }), Engine::NumberFormat::Format(d, "G")) << d;
    }
    for (float f : floats) {
        ASSERT_EQ(InArray([&](JsonWriter& w) { w.Write(f); }), Engine::NumberFormat::Format(f, "G")) << f;
    }
}

TEST(JsonWriter, EscapedTextReadsBackToTheSameString) {
    const std::string original = "q\"b\\s/\x01\xC3\xA9\xF0\x9F\x98\x80\t";
    // The brackets are put back because InArray removed them. The first Read then yields the array
    // start and the second the string itself.
    JsonReader reader("[" + InArray([&](JsonWriter& w) { w.Write(original); }) + "]");
    ASSERT_TRUE(reader.Read());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.StringValue(), original);
}

TEST(JsonWriter, NonFiniteValuesReadBackAsText) {
    JsonReader reader("[" + InArray([](JsonWriter& w) {
                          w.Write(kNaN);
                          w.Write(Engine::Vector2(std::numeric_limits<float>::infinity(), 0));
                      }) +
                      "]");
    std::string seen;
    // The vector also yields property names, an integer and object tokens; counting only String
    // tokens leaves the two quoted non-finite values. They come back as strings, not as numbers,
    // so a consumer has to convert them itself.
    while (reader.Read())
        if (reader.Token() == JsonToken::String) seen += reader.StringValue() + ";";
    EXPECT_EQ(seen, "NaN;Infinity;");
}

// The expected text starts with a line break, because the outermost bracket begins a new line like
// any other element. A value after a property name stays on the name's line, behind a colon and
// one space.
TEST(JsonWriter, PrettyPrintsWithOneSpacePerLevel) {
    JsonWriter writer;
    writer.PrettyPrint(true);
    writer.WriteArrayStart();
    writer.Write(1);
    writer.WriteObjectStart();
    writer.WritePropertyName("a");
    writer.Write(2);
    writer.WriteObjectEnd();
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), "\n[\n 1,\n {\n  \"a\": 2\n }\n]");
}

// Engine values are written as one ready-made piece even in pretty mode: no spaces inside and none
// in front, while the plain 3 after it gets its one space of indentation.
TEST(JsonWriter, CompactValuesStartTheirLineWithoutIndentation) {
    JsonWriter writer;
    writer.PrettyPrint(true);
    writer.WriteArrayStart();
    writer.Write(Engine::Vector2(1, 2));
    writer.Write(3);
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), "\n[\n{\"x\":1,\"y\":2},\n 3\n]");
}

TEST(JsonWriter, IndentValueRescalesTheCurrentIndentation) {
    JsonWriter writer;
    writer.PrettyPrint(true);
    writer.WriteArrayStart();
    writer.WriteArrayStart();
    // Two open arrays at one space each give 2. Changing the width to 4 keeps the depth, so the
    // current indentation becomes 2 / 1 * 4 = 8.
    EXPECT_EQ(writer.Indentation(), 2);
    writer.IndentValue(4);
    EXPECT_EQ(writer.Indentation(), 8);
    writer.Write(1);
    // The lines already written keep their old indentation; only the new line uses eight spaces.
    // The arrays are still open, so the text can be taken at any point.
    EXPECT_EQ(writer.ToString(), "\n[\n [\n        1");
}

TEST(JsonWriter, EscapeFlagWrapsEveryStringInBackslashQuote) {
    JsonWriter writer;
    // Reset both empties the text and chooses the quoting for what follows. With the flag set,
    // each string's delimiters are written as a backslash and a quote, for property names as well
    // as values.
    writer.Reset(true);
    writer.WriteObjectStart();
    writer.WritePropertyName("k");
    writer.Write("x");
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.ToString(), R"({\"k\":\"x\"})");
    // The escapes inside the text are not doubled.
    writer.Reset(true);
    writer.WriteArrayStart();
    writer.Write("a\"b\\");
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), R"([\"a\"b\\\"])");
    writer.Reset(false);
    EXPECT_EQ(writer.ToString(), "");
}

TEST(JsonWriter, CallerBuilderAndStreamSinks) {
    std::string builder = "> ";
    // The writer appends to the caller's string and leaves what is already there, so the prefix
    // stays in front. Its own ToString then stays empty; the result has to be read from the string
    // that was passed in.
    JsonWriter toBuilder(builder);
    toBuilder.WriteArrayStart();
    toBuilder.WriteArrayEnd();
    EXPECT_EQ(builder, "> []");
    EXPECT_EQ(toBuilder.ToString(), "");

    std::ostringstream stream;
    // Output reaches the stream without a closing or flushing call on the writer. A null stream is
    // refused in the constructor, before anything can be written.
    JsonWriter toStream(&stream);
    toStream.WriteObjectStart();
    toStream.WritePropertyName("a");
    toStream.Write(1);
    toStream.WriteObjectEnd();
    EXPECT_EQ(stream.str(), R"({"a":1})");
    EXPECT_THROW(JsonWriter(static_cast<std::ostream*>(nullptr)), std::invalid_argument);
}

struct MisuseCase {
    const char* name;
    std::function<void(JsonWriter&)> calls;
    // Compared with the whole exception text, so a change in the writer's wording shows up here.
    std::string message;
};

class WriterValidation : public testing::TestWithParam<MisuseCase> {};

TEST_P(WriterValidation, RefusesOutOfOrderCalls) {
    JsonWriter writer;
    // FAIL is reached only when every call in the case was accepted. An exception of another type
    // isn't caught here, and GoogleTest reports it as a failure of its own.
    try {
        GetParam().calls(writer);
        FAIL() << "no error";
    } catch (const JsonException& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// In each case the last call is the one that must be refused; the calls before it only bring the
// writer into the right state. A property name makes a value due, so both closing the object and
// writing a second name are errors there. Where a name is due, a container gives "Expected a
// property" but a plain value gives "Can't add a value here".
INSTANTIATE_TEST_SUITE_P(
    Calls, WriterValidation,
    testing::Values(MisuseCase{"ValueAfterTheEnd",
                               [](JsonWriter& w) {
                                   w.WriteArrayStart();
                                   w.WriteArrayEnd();
                                   w.WriteArrayStart();
                               },
                               "A complete JSON symbol has already been written"},
                    MisuseCase{"ArrayEndAtTop", [](JsonWriter& w) { w.WriteArrayEnd(); },
                               "Can't close an array here"},
                    MisuseCase{"ArrayEndInObject",
                               [](JsonWriter& w) {
                                   w.WriteObjectStart();
                                   w.WriteArrayEnd();
                               },
                               "Can't close an array here"},
                    MisuseCase{"ObjectEndInArray",
                               [](JsonWriter& w) {
                                   w.WriteArrayStart();
                                   w.WriteObjectEnd();
                               },
                               "Can't close an object here"},
                    MisuseCase{"ObjectEndAfterName",
                               [](JsonWriter& w) {
                                   w.WriteObjectStart();
                                   w.WritePropertyName("a");
                                   w.WriteObjectEnd();
                               },
                               "Can't close an object here"},
                    MisuseCase{"ContainerWhereNameIsDue",
                               [](JsonWriter& w) {
                                   w.WriteObjectStart();
                                   w.WriteArrayStart();
                               },
                               "Expected a property"},
                    MisuseCase{"NameInArray",
                               [](JsonWriter& w) {
                                   w.WriteArrayStart();
                                   w.WritePropertyName("a");
                               },
                               "Can't add a property here"},
                    MisuseCase{"NameAfterName",
                               [](JsonWriter& w) {
                                   w.WriteObjectStart();
                                   w.WritePropertyName("a");
                                   w.WritePropertyName("b");
                               },
                               "Can't add a property here"},
                    MisuseCase{"ValueAtTop", [](JsonWriter& w) { w.Write(1); }, "Can't add a value here"},
                    MisuseCase{"ValueWhereNameIsDue",
                               [](JsonWriter& w) {
                                   w.WriteObjectStart();
                                   w.Write("x");
                               },
                               "Can't add a value here"}),
    [](const testing::TestParamInfo<MisuseCase>& info) { return std::string(info.param.name); });

TEST(JsonWriter, WithoutValidationAnythingGoes) {
    JsonWriter writer;
    writer.WriteArrayStart();
    writer.WriteArrayEnd();
    // Validation can be switched off in the middle of the output. The writer still tracks where
    // separators belong: the finished array is followed by a comma, and so is the 1.
    writer.Validate(false);
    writer.Write(1);
    writer.WritePropertyName("a");
    EXPECT_EQ(writer.ToString(), R"([],1,"a":)");
}

} // namespace

namespace {

// One character at a time, with no blocks: what the escaper's block scans must agree with.
std::string EscapeOneByOne(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    // Four hexadecimal digits and the terminating zero.
    char hex[5] = {};
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Printable ASCII except the quote and the backslash goes through unchanged. The slash is
        // plain too, and the delete character, 127, is the first one above the range.
        if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (c < 0x80) {
            ++i;
            const char* named = c == '"'    ? "\\\""
                                : c == '\\' ? "\\\\"
                                : c == '\b' ? "\\b"
                                : c == '\t' ? "\\t"
                                : c == '\n' ? "\\n"
                                : c == '\f' ? "\\f"
                                : c == '\r' ? "\\r"
                                            : nullptr;
            if (named != nullptr) {
                out += named;
            } else {
                std::snprintf(hex, sizeof hex, "%04X", c);
                out += "\\u";
                out += hex;
            }
            continue;
        }
        char16_t units[2];
        // DecodeNext moves i past the character it read, which is why this branch has no
        // increment. A character above U+FFFF yields two units and so two escapes; the euro sign,
        // U+20AC, yields one.
        const int count = Engine::Utf::EncodeUtf16(Engine::Utf::DecodeNext(text, i), units);
        for (int u = 0; u < count; ++u) {
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(units[u]));
            out += "\\u";
            out += hex;
        }
    }
    return out;
}

// Every kind of character that ends a plain run, at every offset of texts up to three blocks
// long, alone and in pairs, so each block edge meets each kind.
TEST(JsonWriter, BlockScansEscapeLikeOneCharacterAtATime) {
    // Includes plain characters that border the special ones: space and tilde are the ends of the
    // printable range, and ! and [ come just before the quote and the backslash. A scan with a
    // limit off by one would treat them wrongly. The zero byte is built with a count, because a
    // literal holding it would convert to an empty string. The last two entries are single bytes
    // that aren't valid UTF-8.
    const std::vector<std::string> specials = {
        "\"",   "\\", "\b", "\t", "\n", "\f",       "\r",           std::string(1, '\0'), "\x01", "\x1f",
        "\x7f", " ",  "~",  "!",  "[",  "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",   "\x80", "\xFF"};
    for (std::size_t length = 0; length <= 48; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (std::size_t s = 0; s < specials.size(); ++s) {
                std::string text(length, 'a');
                text.insert(at, specials[s]);
                // Puts a second special 17 bytes after the first when the text is long enough.
                // Behind a one-byte special that leaves 16 plain characters between the two. The
                // longest special has four bytes, so the insertion never splits the first one.
                // Stepping by 7 through 20 entries always picks a different kind.
                if (at + 17 <= text.size()) text.insert(at + 17, specials[(s + 7) % specials.size()]);
                std::string escaped;
                // The escaper hands out its result in pieces, so they are joined before comparing;
                // how the text is divided doesn't matter here.
                EscapeJsonString(text, [&](std::string_view piece) { escaped.append(piece); });
                ASSERT_EQ(escaped, EscapeOneByOne(text))
                    << "length " << length << " at " << at << " kind " << s;
                // The same text through the writer must give the same escapes, with only the
                // quotes added.
                ASSERT_EQ(InArray([&](JsonWriter& w) { w.Write(text); }), "\"" + escaped + "\"");
            }
        }
    }
}

} // namespace
