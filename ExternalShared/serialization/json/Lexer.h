#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace WJson {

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

} // namespace WJson
