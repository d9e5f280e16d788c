#pragma once

// The reader as it was before the direct scanner: a character-level lexer feeding a
// table-driven LL(1) automaton. Kept only for the tests, which require the production reader
// to hand out the same tokens and raise the same errors on any text.
#include "ExternalShared/serialization/json/JsonReader.h"
#include "ExternalShared/serialization/json/JsonTokens.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace JsonReference {

// Character-level state machine that turns JSON text into symbols: a structural character
// (its own code), Number, CharSeq (string contents), True, False, Null. The text is UTF-8;
// "\u" escapes are UTF-16 code units, and an escaped surrogate pair becomes one code point.
// The caller keeps the text alive while the lexer reads it.
class Lexer {
public:
    explicit Lexer(std::string_view text);

    bool AllowComments() const { return allow_comments_; }
    void AllowComments(bool allow) { allow_comments_ = allow; }
    bool AllowSingleQuotedStrings() const { return allow_single_quoted_strings_; }
    void AllowSingleQuotedStrings(bool allow) { allow_single_quoted_strings_ = allow; }

    bool EndOfInput() const { return end_of_input_; }
    // The last symbol: a ParserToken value or a character code.
    std::int32_t Token() const { return token_; }
    // Text of the last symbol (number text or string contents).
    const std::string& StringValue() const { return string_value_; }
    // Hands the text of the last symbol to the caller (the lexer no longer needs it).
    void TakeStringValue(std::string& into) { into.swap(string_value_); }

    // Reads the next symbol; false at the end of the text (a symbol cut off by the end is
    // dropped). A character the current state does not allow throws JsonException.
    bool NextToken();

private:
    bool GetChar();
    void UngetChar() { --pos_; }
    bool Step();
    char32_t ShownChar() const;

    void Append(int c);
    void AppendRun(std::size_t from, std::size_t to);
    void AppendUnit(char16_t unit);
    void FlushPending();

    std::string_view text_;
    std::size_t pos_ = 0;
    bool allow_comments_ = true;
    bool allow_single_quoted_strings_ = true;
    bool end_of_input_ = false;
    int input_char_ = 0;
    int state_ = 1;
    int next_state_ = 1;
    int state_stack_ = 0;
    bool return_ = false;
    std::string string_buffer_;
    std::string string_value_;
    std::int32_t token_ = 0;
    char16_t pending_high_ = 0;
};

using WJson::JsonValue;

// Pull parser: each Read hands out one token and its value. The top-level value must be an
// array or an object; several may follow each other in one text. Nesting deeper than
// MaxDepth levels throws instead of growing without bound.
class ReferenceReader {
public:
    static constexpr int MaxDepth = 512;

    // Reads a copy of the text.
    explicit ReferenceReader(std::string text);
    // Reads the rest of the stream; a null stream is an std::invalid_argument naming "reader".
    // An owned stream is deleted by Close.
    explicit ReferenceReader(std::istream* reader, bool owned = false);
    ~ReferenceReader();
    ReferenceReader(const ReferenceReader&) = delete;
    ReferenceReader& operator=(const ReferenceReader&) = delete;

    bool AllowComments() const { return lexer_->AllowComments(); }
    void AllowComments(bool allow) { lexer_->AllowComments(allow); }
    bool AllowSingleQuotedStrings() const { return lexer_->AllowSingleQuotedStrings(); }
    void AllowSingleQuotedStrings(bool allow) { lexer_->AllowSingleQuotedStrings(allow); }

    bool EndOfInput() const { return end_of_input_; }
    bool EndOfJson() const { return end_of_json_; }
    WJson::JsonToken Token() const { return token_; }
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
    void Init();
    bool ReadToken();
    void ProcessSymbol();
    void ProcessNumber(const std::string& text);
    void Push(std::int32_t symbol) { automaton_stack_.push_back(symbol); }

    std::string text_;
    std::unique_ptr<Lexer> lexer_;
    std::istream* reader_ = nullptr;
    bool reader_is_owned_ = false;
    std::vector<std::int32_t> automaton_stack_;
    std::int32_t current_input_ = 0;
    std::int32_t current_symbol_ = 0;
    bool end_of_input_ = false;
    bool end_of_json_ = false;
    bool parser_in_string_ = false;
    bool parser_return_ = false;
    bool read_started_ = false;
    bool closed_ = false;
    int depth_ = 0;
    WJson::JsonToken token_ = WJson::JsonToken::None;
    std::string string_value_;
    std::int32_t int_value_ = 0;
    std::int64_t long_value_ = 0;
    double double_value_ = 0;
    bool bool_value_ = false;
};

} // namespace JsonReference
