/*
 * Reads JSON text as a stream of tokens, one for each call to Read. The Lexer is a state machine
 * that turns characters into symbols: punctuation, numbers, words and the parts of a string.
 * ReferenceReader drives it with a table-based parser whose stack holds the symbols still
 * expected. The parser stays one symbol ahead of the token it returns, so a bad character right
 * after a token raises its error in the Read that would have returned that token. Reaching the end
 * of the text closes the reader and, where it owns the input stream, deletes that stream.
 */
#include "ReferenceReader.h"

#include "Engine/core/NumberParse.h"
#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/json/JsonException.h"

#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace JsonReference {

using WJson::JsonException;
using WJson::ParserToken;

namespace {

// Accepts the space and the codes 9 to 13, which are tab, line feed, vertical tab, form feed and
// carriage return. The end marker -1 is neither white space nor a digit.
constexpr bool IsWhite(int c) { return c == ' ' || (c >= 9 && c <= 13); }
constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The end of the run of plain string characters from `at`: the closing quote, a backslash or
// the end of the text. Eight characters at a time while none of them is either.
std::size_t ScanString(std::string_view text, std::size_t at, char close) {
    const char* data = text.data();
    const std::size_t size = text.size();
    // Multiplying by 0x01 in each byte repeats the character eight times: a quote, 0x22, becomes
    // 0x2222222222222222. XOR with the text then turns each matching byte into zero.
    const std::uint64_t closeMask = 0x0101010101010101ull * static_cast<unsigned char>(close);
    const std::uint64_t slashMask = 0x0101010101010101ull * static_cast<unsigned char>('\\');
    const auto hasZeroByte = [](std::uint64_t v) {
        // Subtracting one from a zero byte borrows and sets its top bit, and ~v drops bytes whose
        // top bit was set from the start. A borrow can also mark a byte above a real zero, so the
        // result only tells whether there is a match, not where.
        return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
    };
    while (at + 8 <= size) {
        std::uint64_t word;
        // Copying the bytes avoids an unaligned read. The byte order doesn't matter, as only the
        // presence of a match is tested.
        std::memcpy(&word, data + at, 8);
        if (hasZeroByte(word ^ closeMask) || hasZeroByte(word ^ slashMask)) break;
        at += 8;
    }
    // Finds the exact place within the block that stopped the loop above, and handles the last
    // bytes that don't fill a block. Without a match the result is the size of the text.
    while (at < size && data[at] != close && data[at] != '\\')
        ++at;
    return at;
}

std::size_t ScanDigits(std::string_view text, std::size_t at) {
    const char* data = text.data();
    const std::size_t size = text.size();
    while (at < size && IsDigit(static_cast<unsigned char>(data[at])))
        ++at;
    return at;
}

int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Tells the caller that the character is not a hexadecimal digit; the end marker -1 ends up
    // here too.
    return -1;
}

// The symbol a finishing state completes (indexed by state; 0: none).
constexpr std::int32_t kReturnTable[29] = {
    0,
    ParserToken::Char,
    0,
    ParserToken::Number,
    ParserToken::Number,
    0,
    ParserToken::Number,
    0,
    ParserToken::Number,
    0,
    0,
    ParserToken::True,
    0,
    0,
    0,
    ParserToken::False,
    0,
    0,
    ParserToken::Null,
    ParserToken::CharSeq,
    ParserToken::Char,
    0,
    0,
    ParserToken::CharSeq,
    ParserToken::Char,
    0,
    0,
    0,
    0,
};

} // namespace

Lexer::Lexer(std::string_view text) : text_(text) { string_buffer_.reserve(128); }

bool Lexer::GetChar() {
    if (pos_ < text_.size()) {
        // The cast keeps bytes from 0x80 up positive, so none of them can be mistaken for the end
        // marker -1. Afterwards pos_ points one past the byte just read, which the code that steps
        // back with pos_ - 1 relies on.
        input_char_ = static_cast<unsigned char>(text_[pos_++]);
        return true;
    }
    input_char_ = -1;
    end_of_input_ = true;
    return false;
}

char32_t Lexer::ShownChar() const {
    if (input_char_ < 0x80) return static_cast<char32_t>(input_char_);
    // input_char_ holds just the first byte of a longer character, so the whole character is
    // decoded from where that byte stood. For é, the bytes C3 A9, this gives U+00E9 instead of
    // 0xC3. The local index leaves the lexer's own position alone.
    std::size_t at = pos_ - 1;
    return Engine::Utf::DecodeNext(text_, at);
}

// A high surrogate waits in pending_high_ for its other half. When something else comes first it
// can't form a character, so U+FFFD takes its place. The append methods call this before adding
// their own text, which keeps the replacement in the right position.
void Lexer::FlushPending() {
    if (pending_high_ != 0) {
        pending_high_ = 0;
        Engine::Utf::AppendUtf8(string_buffer_, Engine::Utf::ReplacementCharacter);
    }
}

void Lexer::Append(int c) {
    FlushPending();
    string_buffer_.push_back(static_cast<char>(c));
}

void Lexer::AppendRun(std::size_t from, std::size_t to) {
    if (from == to) return;
    FlushPending();
    string_buffer_.append(text_.data() + from, to - from);
}

void Lexer::AppendUnit(char16_t unit) {
    using namespace Engine::Utf;
    if (IsHighSurrogate(unit)) {
        FlushPending();
        pending_high_ = unit;
    } else if (IsLowSurrogate(unit)) {
        if (pending_high_ != 0) {
            // Each half carries ten bits. For D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(pending_high_) - 0xD800) << 10) + (unit - 0xDC00);
            pending_high_ = 0;
            AppendUtf8(string_buffer_, cp);
        } else {
            // A low surrogate without a high one before it is replaced as well. Of two high ones
            // in a row, the first is replaced by the flush above and the second goes on waiting.
            AppendUtf8(string_buffer_, ReplacementCharacter);
        }
    } else {
        FlushPending();
        AppendUtf8(string_buffer_, unit);
    }
}

// Runs state handlers until one completes a symbol, then leaves it in token_ and its text in
// string_value_. Returns false at the end of the text; this is tested before return_, so a number
// or string still open there is not reported as a symbol.
bool Lexer::NextToken() {
    return_ = false;
    for (;;) {
        if (!Step()) throw JsonException::InvalidCharacter(ShownChar());
        if (end_of_input_) return false;
        if (return_) {
            // A high surrogate at the very end of a string has nothing left to pair with.
            if (pending_high_ != 0) FlushPending();
            // The symbol's text becomes the value; a symbol without text only empties it.
            if (!string_buffer_.empty()) {
                // Swapping hands the text over without copying and lets the two strings reuse each
                // other's storage.
                string_value_.swap(string_buffer_);
                string_buffer_.clear();
            } else {
                // Without this an empty string would show the text of the symbol before it.
                string_value_.clear();
            }
            // The table is indexed by the state that finished, so it must be read before state_
            // moves on. A Char entry means the character is itself the symbol, as with a bracket;
            // the other entries are returned as they stand.
            const std::int32_t entry = kReturnTable[state_];
            token_ = entry == ParserToken::Char ? input_char_ : entry;
            state_ = next_state_;
            return true;
        }
        state_ = next_state_;
    }
}

// One state handler. Returns false on a character the state does not allow; the end of the
// text is never an error here (NextToken reports no symbol).
bool Lexer::Step() {
    // finish completes a symbol and names the state to start the next one from; go only changes
    // state within the symbol. Both return true, so a handler can return their result directly.
    const auto finish = [this](int next) {
        return_ = true;
        next_state_ = next;
        return true;
    };
    const auto go = [this](int next) {
        next_state_ = next;
        return true;
    };
    // Matches one letter of true, false or null. The last letter completes the word without
    // looking at what follows, so any stray character after it is judged by state 1.
    const auto expect = [this, &finish, &go](int wanted, int next, bool last) {
        if (!GetChar()) return true;
        if (input_char_ != wanted) return false;
        return last ? finish(1) : go(next);
    };

    switch (state_) {
    // The start state, between symbols. White space is skipped here, and the first other character
    // decides which state takes over.
    case 1:
        while (GetChar()) {
            const int c = input_char_;
            if (IsWhite(c)) continue;
            if (c >= '1' && c <= '9') {
                Append(c);
                return go(3);
            }
            switch (c) {
            case '"':
                // The opening quote is a symbol of its own. A string therefore arrives as three
                // symbols: quote, character sequence, quote.
                return finish(19);
            case ',':
            case ':':
            case '[':
            case ']':
            case '{':
            case '}':
                return finish(1);
            case '-':
                Append(c);
                return go(2);
            case '0':
                Append(c);
                // State 4 takes no further digit, so 0 and 0.5 are accepted but 01 is refused.
                return go(4);
            case 'f':
                // The letters of a word are not appended, since the symbol alone tells which word
                // it was.
                return go(12);
            case 'n':
                return go(16);
            case 't':
                return go(9);
            case '\'':
                if (!allow_single_quoted_strings_) return false;
                // The parser is shown a double quote, so it needs no rules of its own for
                // single-quoted strings.
                input_char_ = '"';
                return finish(23);
            case '/':
                if (!allow_comments_) return false;
                return go(25);
            default:
                return false;
            }
        }
        return true;
    // After a minus sign a digit is required, with the same rule for a leading zero.
    case 2:
        if (!GetChar()) return true;
        if (input_char_ >= '1' && input_char_ <= '9') {
            Append(input_char_);
            return go(3);
        }
        if (input_char_ == '0') {
            Append(input_char_);
            return go(4);
        }
        return false;
    // The states in which a number may end: 3 after a whole part, 4 after a leading zero, 6 in the
    // fraction and 8 in the exponent. They share one loop and differ in which characters may still
    // follow.
    case 3:
    case 4:
    case 6:
    case 8:
        while (GetChar()) {
            const int c = input_char_;
            if (IsDigit(c) && state_ != 4) {
                // GetChar has already consumed the first digit, so the run starts one place back.
                // The whole run is then copied at once.
                const std::size_t from = pos_ - 1;
                pos_ = ScanDigits(text_, pos_);
                AppendRun(from, pos_);
                continue;
            }
            if (IsWhite(c)) return finish(1);
            switch (c) {
            case ',':
            case ']':
            case '}':
                // The delimiter is a symbol of its own, so it is put back for state 1 to read.
                // White space, tested above, can simply be dropped.
                UngetChar();
                return finish(1);
            case '.':
                // Only a whole part may be followed by a point, which refuses 1.2.3 and 1e5.2.
                if (state_ != 3 && state_ != 4) return false;
                Append(c);
                return go(5);
            case 'e':
            case 'E':
                if (state_ == 8) return false;
                Append(c);
                return go(7);
            default:
                return false;
            }
        }
        return true;
    case 5:
        if (!GetChar()) return true;
        // A point needs at least one digit after it, so "1." followed by a comma is an error.
        if (!IsDigit(input_char_)) return false;
        Append(input_char_);
        return go(6);
    case 7:
        if (!GetChar()) return true;
        if (!IsDigit(input_char_) && input_char_ != '+' && input_char_ != '-') return false;
        Append(input_char_);
        return go(8);
    case 9:
        return expect('r', 10, false);
    case 10:
        return expect('u', 11, false);
    case 11:
        return expect('e', 1, true);
    case 12:
        return expect('a', 13, false);
    case 13:
        return expect('l', 14, false);
    case 14:
        return expect('s', 15, false);
    case 15:
        return expect('e', 1, true);
    case 16:
        return expect('u', 17, false);
    case 17:
        return expect('l', 18, false);
    case 18:
        return expect('l', 1, true);
    case 19:
    case 23: {
        // State 19 reads a double-quoted string and 23 a single-quoted one. Each ends only at its
        // own kind of quote, so the other kind is plain text inside it.
        const char close = state_ == 19 ? '"' : '\'';
        for (;;) {
            const std::size_t from = pos_;
            pos_ = ScanString(text_, from, close);
            AppendRun(from, pos_);
            if (!GetChar()) return true;
            if (input_char_ == '\\') {
                // Remembers which of the two string states to return to. One slot is enough,
                // because escapes don't nest.
                state_stack_ = state_;
                return go(21);
            }
            // The closing quote is put back, so that the text becomes one symbol and the quote the
            // next, read in state 20 or 24. This happens for an empty string too, which gives a
            // character sequence without text.
            UngetChar();
            return finish(state_ == 19 ? 20 : 24);
        }
    }
    case 20:
        if (!GetChar()) return true;
        return input_char_ == '"' ? finish(1) : false;
    case 21:
        if (!GetChar()) return true;
        switch (input_char_) {
        case 'u':
            return go(22);
        case '"':
        case '\'':
        case '/':
        case '\\':
            Append(input_char_);
            return go(state_stack_);
        case 'b':
            Append('\b');
            return go(state_stack_);
        case 'f':
            Append('\f');
            return go(state_stack_);
        case 'n':
            Append('\n');
            return go(state_stack_);
        case 'r':
            Append('\r');
            return go(state_stack_);
        case 't':
            Append('\t');
            return go(state_stack_);
        default:
            return false;
        }
    case 22: {
        // Builds the unit from four digits, the highest first: 00E9 gives 14 * 16 + 9 = 233. Fewer
        // than four digits is an error. AppendUnit then joins surrogate halves.
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (!GetChar()) return true;
            const int digit = HexValue(input_char_);
            if (digit < 0) return false;
            unit = unit * 16 + digit;
        }
        AppendUnit(static_cast<char16_t>(unit));
        return go(state_stack_);
    }
    case 24:
        if (!GetChar()) return true;
        if (input_char_ != '\'') return false;
        // Matches the opening quote, which was also shown to the parser as a double quote.
        input_char_ = '"';
        return finish(1);
    case 25:
        if (!GetChar()) return true;
        // Comments complete no symbol. State 26 skips to the end of the line and 27 to the closing
        // mark, and both lead back to state 1.
        if (input_char_ == '*') return go(27);
        if (input_char_ == '/') return go(26);
        return false;
    case 26:
        while (GetChar()) {
            if (input_char_ == '\n') return go(1);
        }
        return true;
    case 27:
        while (GetChar()) {
            if (input_char_ == '*') return go(28);
        }
        return true;
    case 28:
        while (GetChar()) {
            if (input_char_ == '*') continue;
            return go(input_char_ == '/' ? 1 : 27);
        }
        return true;
    default:
        return false;
    }
}

namespace {

constexpr std::int32_t kQuote = '"';

// Lists the symbols that can begin a value, and must accept the same ones as the Value rule in
// Read. With a symbol missing here, an array could not start with that kind of value.
bool IsValueStart(std::int32_t input) {
    return input == kQuote || input == '[' || input == '{' || input == ParserToken::Number ||
           input == ParserToken::True || input == ParserToken::False || input == ParserToken::Null;
}

} // namespace

ReferenceReader::ReferenceReader(std::string text) : text_(std::move(text)) { Init(); }

ReferenceReader::ReferenceReader(std::istream* reader, bool owned) {
    if (reader == nullptr) throw std::invalid_argument("'reader' must not be null.");
    reader_ = reader;
    reader_is_owned_ = owned;
    // Reads the whole stream at once. Stream buffer iterators keep white space, which formatted
    // input would skip. After this the stream is no longer read, only deleted in the end if it is
    // owned.
    text_.assign(std::istreambuf_iterator<char>(*reader), std::istreambuf_iterator<char>());
    Init();
}

ReferenceReader::~ReferenceReader() {
    if (reader_is_owned_) delete reader_;
}

void ReferenceReader::Init() {
    // The lexer works on text_, so both constructors fill it before calling Init.
    lexer_ = std::make_unique<Lexer>(text_);
    automaton_stack_.reserve(64);
    // The stack is read from its back: Text is expanded first, and End stays at the bottom to show
    // that a whole text has been matched.
    Push(ParserToken::End);
    Push(ParserToken::Text);
}

JsonValue ReferenceReader::Value() const {
    switch (token_) {
    case WJson::JsonToken::PropertyName:
    case WJson::JsonToken::String:
        return string_value_;
    case WJson::JsonToken::Int:
        return int_value_;
    case WJson::JsonToken::Long:
        return long_value_;
    case WJson::JsonToken::Double:
        return double_value_;
    case WJson::JsonToken::Boolean:
        return bool_value_;
    default:
        // Brackets, null and the state before the first token carry no value.
        return std::monostate{};
    }
}

void ReferenceReader::Close() {
    // Runs when the text ends or when a caller asks for it. Clearing the ownership flag below
    // keeps the destructor from deleting the stream again. token_ and the values are left alone,
    // so the last token can still be read after the end of the text has closed the reader.
    if (closed_) return;
    closed_ = true;
    end_of_input_ = true;
    end_of_json_ = true;
    if (reader_is_owned_) delete reader_;
    reader_ = nullptr;
    reader_is_owned_ = false;
}

bool ReferenceReader::ReadToken() {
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
    // Skips the minus sign, which is applied at the end.
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digits = text.size() - start;
    // Eighteen nines are still below the 64-bit maximum of 9223372036854775807, so the loop can't
    // overflow. Longer numbers go to the general parse.
    if (digits == 0 || digits > 18) return false;
    std::int64_t magnitude = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        // Unsigned subtraction turns characters below '0' into very large numbers, so the one
        // comparison refuses everything but digits. A point or an exponent therefore ends the
        // attempt here.
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9) return false;
        magnitude = magnitude * 10 + digit;
    }
    value = start != 0 ? -magnitude : magnitude;
    return true;
}

} // namespace

void ReferenceReader::ProcessNumber(const std::string& text) {
    std::int64_t whole = 0;
    if (TryShortInteger(text, whole)) {
        // The smallest fitting type is chosen: 2147483647 is an Int and 2147483648 a Long.
        if (whole >= std::numeric_limits<std::int32_t>::min() &&
            whole <= std::numeric_limits<std::int32_t>::max()) {
            token_ = WJson::JsonToken::Int;
            int_value_ = static_cast<std::int32_t>(whole);
        } else {
            token_ = WJson::JsonToken::Long;
            long_value_ = whole;
        }
        return;
    }
    // The form of the text decides, not its value: 1.0 becomes a Double although it is whole.
    if (text.find_first_of(".eE") != std::string::npos) {
        double d = 0;
        if (Engine::TryParseDouble(text, d)) {
            token_ = WJson::JsonToken::Double;
            double_value_ = d;
            return;
        }
    }
    std::int32_t i = 0;
    if (Engine::TryParseInt32(text, i)) {
        token_ = WJson::JsonToken::Int;
        int_value_ = i;
        return;
    }
    std::int64_t l = 0;
    if (Engine::TryParseInt64(text, l)) {
        token_ = WJson::JsonToken::Long;
        long_value_ = l;
        return;
    }
    // Beyond every type: kept as the int 0.
    token_ = WJson::JsonToken::Int;
    int_value_ = 0;
}

// Runs the action that belongs to the symbol just taken off the stack. Setting parser_return_
// makes Read hand the token out once the symbol has been matched.
void ReferenceReader::ProcessSymbol() {
    switch (current_symbol_) {
    case '[':
    case '{':
        // Counts the open containers. The check comes before the token is set, so exactly MaxDepth
        // levels are accepted and one more raises the error.
        if (++depth_ > MaxDepth) {
            throw JsonException("Input nests deeper than " + std::to_string(MaxDepth) + " levels");
        }
        token_ = current_symbol_ == '[' ? WJson::JsonToken::ArrayStart : WJson::JsonToken::ObjectStart;
        parser_return_ = true;
        break;
    case ']':
    case '}':
        --depth_;
        token_ = current_symbol_ == ']' ? WJson::JsonToken::ArrayEnd : WJson::JsonToken::ObjectEnd;
        parser_return_ = true;
        break;
    case kQuote:
        // The same symbol opens and closes a string, and this flag tells the two apart. Only the
        // closing quote completes the token.
        if (parser_in_string_) {
            parser_in_string_ = false;
            parser_return_ = true;
        } else {
            // If the Pair rule has already marked the token as a property name, that mark is kept.
            if (token_ == WJson::JsonToken::None) token_ = WJson::JsonToken::String;
            parser_in_string_ = true;
        }
        break;
    case ParserToken::CharSeq:
        // Takes the text before the closing quote is read, since that next symbol replaces the
        // lexer's value.
        lexer_->TakeStringValue(string_value_);
        break;
    case ParserToken::False:
    case ParserToken::True:
        token_ = WJson::JsonToken::Boolean;
        bool_value_ = current_symbol_ == ParserToken::True;
        parser_return_ = true;
        break;
    case ParserToken::Null:
        token_ = WJson::JsonToken::Null;
        parser_return_ = true;
        break;
    case ParserToken::Number:
        ProcessNumber(lexer_->StringValue());
        parser_return_ = true;
        break;
    case ParserToken::Pair:
        // Pair is a grammar rule, not a character. Its action runs before the name's opening quote
        // is handled, which is how the name is told from a string value.
        token_ = WJson::JsonToken::PropertyName;
        break;
    default:
        break;
    }
}

bool ReferenceReader::Read() {
    if (end_of_input_) return false;
    // The previous call finished a whole text and more input follows, so the stack is set up
    // again. That makes [] [] readable as two texts in a row. The next symbol is already in
    // current_input_.
    if (end_of_json_) {
        end_of_json_ = false;
        automaton_stack_.clear();
        depth_ = 0;
        Push(ParserToken::End);
        Push(ParserToken::Text);
    }
    parser_in_string_ = false;
    parser_return_ = false;
    token_ = WJson::JsonToken::None;

    // Fetches the first symbol once; later ones are fetched as soon as their predecessor is
    // matched. Text that is empty or all white space gives false here, not an error.
    if (!read_started_) {
        read_started_ = true;
        if (!ReadToken()) return false;
    }

    for (;;) {
        if (parser_return_) {
            // Only End is left, so the text is complete, although the input goes on.
            if (automaton_stack_.back() == ParserToken::End) end_of_json_ = true;
            return true;
        }
        current_symbol_ = automaton_stack_.back();
        automaton_stack_.pop_back();
        // Has to run before ReadToken below, because a number's text is still in the lexer and the
        // next symbol would overwrite it.
        ProcessSymbol();

        if (current_symbol_ == current_input_) {
            if (!ReadToken()) {
                // The input ended while symbols were still expected, as in "[1,", where a value is
                // due. If only End is left, the token just matched is still returned, and the next
                // call gives false.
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
        // What follows an opening bracket: a first value with its rest, or the end at once. For
        // [1,2] the stack becomes Value, ValueRest, ]. After 1, the comma makes ValueRest expand
        // to a comma, Value and ValueRest again.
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
                // Taken off in the order name, colon, value. Read returns after the name's closing
                // quote, so the colon and the value are left for the next call.
                Push(ParserToken::Value);
                Push(':');
                Push(ParserToken::String);
            } else {
                found = false;
            }
            break;
        case ParserToken::PairRest:
            // A comma commits to another pair, so a trailing comma before } is refused. On }
            // itself nothing is pushed: the rule is already off the stack and simply disappears.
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
                // Pushes the symbol itself. The next round takes it off, sets the token for it and
                // matches it against the input.
                Push(in);
            } else {
                found = false;
            }
            break;
        case ParserToken::ValueRest:
            // Works like PairRest: a comma demands another value, and ] ends the list without
            // being consumed here.
            if (in == ',') {
                Push(ParserToken::ValueRest);
                Push(ParserToken::Value);
                Push(',');
            } else if (in != ']') {
                found = false;
            }
            break;
        default:
            // Reached by an expected character that doesn't match the input, such as the colon
            // missing in {"a" 1}. The error names the symbol that was found, not the one that was
            // expected.
            found = false;
            break;
        }
        if (!found) throw JsonException::InvalidToken(in);
    }
}

} // namespace JsonReference
