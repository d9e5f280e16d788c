#include "ExternalShared/serialization/json/JsonReader.h"

#include "Engine/core/NumberParse.h"
#include "ExternalShared/serialization/json/JsonException.h"

#include <istream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace WJson {

namespace {

constexpr std::int32_t kQuote = '"';

bool IsValueStart(std::int32_t input) {
    return input == kQuote || input == '[' || input == '{' || input == ParserToken::Number ||
           input == ParserToken::True || input == ParserToken::False || input == ParserToken::Null;
}

} // namespace

JsonReader::JsonReader(std::string text) : text_(std::move(text)) { Init(); }

JsonReader::JsonReader(std::istream* reader, bool owned) {
    if (reader == nullptr) throw std::invalid_argument("'reader' must not be null.");
    reader_ = reader;
    reader_is_owned_ = owned;
    text_.assign(std::istreambuf_iterator<char>(*reader), std::istreambuf_iterator<char>());
    Init();
}

JsonReader::~JsonReader() {
    if (reader_is_owned_) delete reader_;
}

void JsonReader::Init() {
    lexer_ = std::make_unique<Lexer>(text_);
    automaton_stack_.reserve(64);
    Push(ParserToken::End);
    Push(ParserToken::Text);
}

JsonValue JsonReader::Value() const {
    switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String:
        return string_value_;
    case JsonToken::Int:
        return int_value_;
    case JsonToken::Long:
        return long_value_;
    case JsonToken::Double:
        return double_value_;
    case JsonToken::Boolean:
        return bool_value_;
    default:
        return std::monostate{};
    }
}

void JsonReader::Close() {
    if (closed_) return;
    closed_ = true;
    end_of_input_ = true;
    end_of_json_ = true;
    if (reader_is_owned_) delete reader_;
    reader_ = nullptr;
    reader_is_owned_ = false;
}

bool JsonReader::ReadToken() {
    if (end_of_input_) return false;
    lexer_->NextToken();
    if (lexer_->EndOfInput()) {
        Close();
        return false;
    }
    current_input_ = lexer_->Token();
    return true;
}

namespace {

// The lexer's integer text (an optional minus and up to 18 digits) read in place, as the
// general parse would read it; false for anything else.
bool TryShortInteger(const std::string& text, std::int64_t& value) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digits = text.size() - start;
    if (digits == 0 || digits > 18) return false;
    std::int64_t magnitude = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9) return false;
        magnitude = magnitude * 10 + digit;
    }
    value = start != 0 ? -magnitude : magnitude;
    return true;
}

} // namespace

void JsonReader::ProcessNumber(const std::string& text) {
    std::int64_t whole = 0;
    if (TryShortInteger(text, whole)) {
        if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()) {
            token_ = JsonToken::Int;
            int_value_ = static_cast<std::int32_t>(whole);
        } else {
            token_ = JsonToken::Long;
            long_value_ = whole;
        }
        return;
    }
    if (text.find_first_of(".eE") != std::string::npos) {
        double d = 0;
        if (Engine::TryParseDouble(text, d)) {
            token_ = JsonToken::Double;
            double_value_ = d;
            return;
        }
    }
    std::int32_t i = 0;
    if (Engine::TryParseInt32(text, i)) {
        token_ = JsonToken::Int;
        int_value_ = i;
        return;
    }
    std::int64_t l = 0;
    if (Engine::TryParseInt64(text, l)) {
        token_ = JsonToken::Long;
        long_value_ = l;
        return;
    }
    // Beyond every type: kept as the int 0.
    token_ = JsonToken::Int;
    int_value_ = 0;
}

void JsonReader::ProcessSymbol() {
    switch (current_symbol_) {
    case '[':
    case '{':
        if (++depth_ > MaxDepth) {
            throw JsonException("Input nests deeper than " + std::to_string(MaxDepth) + " levels");
        }
        token_ = current_symbol_ == '[' ? JsonToken::ArrayStart : JsonToken::ObjectStart;
        parser_return_ = true;
        break;
    case ']':
    case '}':
        --depth_;
        token_ = current_symbol_ == ']' ? JsonToken::ArrayEnd : JsonToken::ObjectEnd;
        parser_return_ = true;
        break;
    case kQuote:
        if (parser_in_string_) {
            parser_in_string_ = false;
            parser_return_ = true;
        } else {
            if (token_ == JsonToken::None) token_ = JsonToken::String;
            parser_in_string_ = true;
        }
        break;
    case ParserToken::CharSeq:
        lexer_->TakeStringValue(string_value_);
        break;
    case ParserToken::False:
    case ParserToken::True:
        token_ = JsonToken::Boolean;
        bool_value_ = current_symbol_ == ParserToken::True;
        parser_return_ = true;
        break;
    case ParserToken::Null:
        token_ = JsonToken::Null;
        parser_return_ = true;
        break;
    case ParserToken::Number:
        ProcessNumber(lexer_->StringValue());
        parser_return_ = true;
        break;
    case ParserToken::Pair:
        token_ = JsonToken::PropertyName;
        break;
    default:
        break;
    }
}

bool JsonReader::Read() {
    if (end_of_input_) return false;
    if (end_of_json_) {
        end_of_json_ = false;
        automaton_stack_.clear();
        depth_ = 0;
        Push(ParserToken::End);
        Push(ParserToken::Text);
    }
    parser_in_string_ = false;
    parser_return_ = false;
    token_ = JsonToken::None;

    if (!read_started_) {
        read_started_ = true;
        if (!ReadToken()) return false;
    }

    for (;;) {
        if (parser_return_) {
            if (automaton_stack_.back() == ParserToken::End) end_of_json_ = true;
            return true;
        }
        current_symbol_ = automaton_stack_.back();
        automaton_stack_.pop_back();
        ProcessSymbol();

        if (current_symbol_ == current_input_) {
            if (!ReadToken()) {
                if (automaton_stack_.back() != ParserToken::End) {
                    throw JsonException("Input doesn't evaluate to proper JSON text");
                }
                return parser_return_;
            }
            continue;
        }

        // The LL(1) table, rule by rule; the expansion is pushed in reverse.
        const std::int32_t in = current_input_;
        bool found = true;
        switch (current_symbol_) {
        case ParserToken::Text:
            if (in == '[') {
                Push(ParserToken::Array);
            } else if (in == '{') {
                Push(ParserToken::Object);
            } else {
                found = false;
            }
            break;
        case ParserToken::Array:
            if (in == '[') {
                Push(ParserToken::ArrayPrime);
                Push('[');
            } else {
                found = false;
            }
            break;
        case ParserToken::ArrayPrime:
            if (IsValueStart(in)) {
                Push(']');
                Push(ParserToken::ValueRest);
                Push(ParserToken::Value);
            } else if (in == ']') {
                Push(']');
            } else {
                found = false;
            }
            break;
        case ParserToken::Object:
            if (in == '{') {
                Push(ParserToken::ObjectPrime);
                Push('{');
            } else {
                found = false;
            }
            break;
        case ParserToken::ObjectPrime:
            if (in == kQuote) {
                Push('}');
                Push(ParserToken::PairRest);
                Push(ParserToken::Pair);
            } else if (in == '}') {
                Push('}');
            } else {
                found = false;
            }
            break;
        case ParserToken::Pair:
            if (in == kQuote) {
                Push(ParserToken::Value);
                Push(':');
                Push(ParserToken::String);
            } else {
                found = false;
            }
            break;
        case ParserToken::PairRest:
            if (in == ',') {
                Push(ParserToken::PairRest);
                Push(ParserToken::Pair);
                Push(',');
            } else if (in != '}') {
                found = false;
            }
            break;
        case ParserToken::String:
            if (in == kQuote) {
                Push(kQuote);
                Push(ParserToken::CharSeq);
                Push(kQuote);
            } else {
                found = false;
            }
            break;
        case ParserToken::Value:
            if (in == kQuote) {
                Push(ParserToken::String);
            } else if (in == '[') {
                Push(ParserToken::Array);
            } else if (in == '{') {
                Push(ParserToken::Object);
            } else if (in == ParserToken::Number || in == ParserToken::True || in == ParserToken::False ||
                       in == ParserToken::Null) {
                Push(in);
            } else {
                found = false;
            }
            break;
        case ParserToken::ValueRest:
            if (in == ',') {
                Push(ParserToken::ValueRest);
                Push(ParserToken::Value);
                Push(',');
            } else if (in != ']') {
                found = false;
            }
            break;
        default:
            found = false;
            break;
        }
        if (!found) throw JsonException::InvalidToken(in);
    }
}

} // namespace WJson
