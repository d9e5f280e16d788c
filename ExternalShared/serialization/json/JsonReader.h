#pragma once

#include "ExternalShared/serialization/json/JsonTokens.h"
#include "ExternalShared/serialization/json/Lexer.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace WJson {

// The value of the last token: nothing, a 32-bit int, a 64-bit int, a double, a bool or text.
using JsonValue = std::variant<std::monostate, std::int32_t, std::int64_t, double, bool, std::string>;

// Pull parser: each Read hands out one token and its value. The top-level value must be an
// array or an object; several may follow each other in one text. Nesting deeper than
// MaxDepth levels throws instead of growing without bound.
class JsonReader {
public:
    static constexpr int MaxDepth = 512;

    // Reads a copy of the text.
    explicit JsonReader(std::string text);
    // Reads the rest of the stream; a null stream is an std::invalid_argument naming "reader".
    // An owned stream is deleted by Close.
    explicit JsonReader(std::istream* reader, bool owned = false);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool AllowComments() const { return lexer_->AllowComments(); }
    void AllowComments(bool allow) { lexer_->AllowComments(allow); }
    bool AllowSingleQuotedStrings() const { return lexer_->AllowSingleQuotedStrings(); }
    void AllowSingleQuotedStrings(bool allow) { lexer_->AllowSingleQuotedStrings(allow); }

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
    JsonToken token_ = JsonToken::None;
    std::string string_value_;
    std::int32_t int_value_ = 0;
    std::int64_t long_value_ = 0;
    double double_value_ = 0;
    bool bool_value_ = false;
};

} // namespace WJson
