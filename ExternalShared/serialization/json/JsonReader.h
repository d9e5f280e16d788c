#pragma once

#include "ExternalShared/serialization/json/JsonTokens.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace WJson {

// The value of the last token: nothing, a 32-bit int, a 64-bit int, a double, a bool or text.
using JsonValue = std::variant<std::monostate, std::int32_t, std::int64_t, double, bool, std::string>;

// Pull parser: each Read hands out one token and its value. The top-level value must be an
// array or an object; several may follow each other in one text. Nesting deeper than
// MaxDepth levels throws instead of growing without bound.
// The text is UTF-8; "\u" escapes are UTF-16 code units, and an escaped surrogate pair
// becomes one code point. The reader scans one symbol ahead of the token it hands out, so a
// bad character right after a token fails the Read that would have returned that token.
class JsonReader {
public:
    static constexpr int MaxDepth = 512;

    // Reads a copy of the text.
    explicit JsonReader(std::string text);
    // Reads `text` in place, without a copy: the caller keeps the characters alive and
    // unchanged until the reader is destroyed.
    struct Borrowed {};
    JsonReader(std::string_view text, Borrowed) : text_(text) {}
    // Reads the rest of the stream; a null stream is an std::invalid_argument naming "reader".
    // An owned stream is deleted by Close.
    explicit JsonReader(std::istream* reader, bool owned = false);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool AllowComments() const { return allow_comments_; }
    void AllowComments(bool allow) { allow_comments_ = allow; }
    bool AllowSingleQuotedStrings() const { return allow_single_quoted_strings_; }
    void AllowSingleQuotedStrings(bool allow) { allow_single_quoted_strings_ = allow; }

    bool EndOfInput() const { return end_of_input_; }
    bool EndOfJson() const { return end_of_json_; }
    JsonToken Token() const { return token_; }
    JsonValue Value() const;

    // Typed views of the last value (valid for the matching token).
    const std::string& StringValue() const { return string_value_; }
    std::int32_t IntValue() const { return int_value_; }
    std::int64_t LongValue() const { return long_value_; }
    double DoubleValue() const { return double_value_; }
    bool BoolValue() const { return bool_value_; }

    // True when a token was produced; false at the end of the text.
    bool Read();
    void Close();

private:
    friend class JsonMapper;

    // What the grammar takes next.
    enum class Expect : std::uint8_t {
        Text,
        Value,
        ArrayFirst,
        ArrayRest,
        ObjectFirst,
        ObjectRest,
        Name,
        Colon
    };

    bool Scan();
    bool ScanNumber(std::size_t at);
    bool ScanWord(std::size_t at, std::string_view word, std::int32_t symbol);
    bool ScanText();
    [[noreturn]] void FailAt(std::size_t at) const;
    void Next(bool wholeText);
    void NextScanned(bool wholeText);
    void EndOfText(bool wholeText);
    bool ReadOther(std::int32_t in);
    bool TakeValue();
    bool TakeString(JsonToken kind);
    bool Open();
    bool CloseContainer();
    void AfterValue();
    void ProcessNumber();
    void ProcessGeneralNumber(std::string_view text);

    std::string owned_;
    std::string_view text_;
    std::istream* reader_ = nullptr;
    bool reader_is_owned_ = false;
    bool allow_comments_ = true;
    bool allow_single_quoted_strings_ = true;
    // The symbol after the current token: a structural character, '"' for the opening quote of
    // either kind, or ParserToken Number/True/False/Null.
    std::int32_t lookahead_ = 0;
    char quote_ = '"';
    std::size_t pos_ = 0;
    std::size_t number_at_ = 0;
    std::size_t number_length_ = 0;
    // The number's digits as one integer, the counts before and after the point (whole 0: read
    // it from its text) and its sign.
    std::uint64_t number_digits_ = 0;
    std::size_t number_whole_ = 0;
    std::size_t number_fraction_ = 0;
    bool number_negative_ = false;
    Expect expect_ = Expect::Text;
    bool end_of_input_ = false;
    bool end_of_json_ = false;
    bool read_started_ = false;
    bool closed_ = false;
    int depth_ = 0;
    // Container kind per open level (true: array); level 0 is unused.
    std::array<bool, MaxDepth + 1> in_array_{};
    JsonToken token_ = JsonToken::None;
    std::string string_value_;
    std::int32_t int_value_ = 0;
    std::int64_t long_value_ = 0;
    double double_value_ = 0;
    bool bool_value_ = false;
};

} // namespace WJson
