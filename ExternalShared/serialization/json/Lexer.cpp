/*
 * Splits JSON text into grammar symbols with a state machine. NextToken runs Step until a handler
 * finishes a symbol, then looks up the symbol by the state that finished and moves to the next
 * state. A string comes out as three symbols: the opening quote, a CharSeq with the unescaped
 * text, and the closing quote. Text gathers in string_buffer_ and becomes string_value_ when its
 * symbol is complete, so a caller must take it before the next NextToken. An escaped high
 * surrogate waits in pending_high_ until what follows shows whether it has a partner.
 */
#include "ExternalShared/serialization/json/Lexer.h"

#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonTokens.h"

#include <cstring>

namespace WJson {

namespace {

constexpr bool IsWhite(int c) { return c == ' ' || (c >= 9 && c <= 13); }
constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The end of the run of plain string characters from `at`: the closing quote, a backslash or
// the end of the text. Eight characters at a time while none of them is either.
std::size_t ScanString(std::string_view text, std::size_t at, char close) {
    const char* data = text.data();
    const std::size_t size = text.size();
    const std::uint64_t closeMask = 0x0101010101010101ull * static_cast<unsigned char>(close);
    const std::uint64_t slashMask = 0x0101010101010101ull * static_cast<unsigned char>('\\');
    const auto hasZeroByte = [](std::uint64_t v) {
        return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
    };
    while (at + 8 <= size) {
        // XOR with a mask turns each matching byte into zero, and hasZeroByte tells whether the
        // word has one, not where, so the byte loop below finds the place and also handles the
        // last few characters. memcpy is used because the position need not be aligned. Bytes of
        // multi-byte UTF-8 characters are 128 or more and never match.
        std::uint64_t word;
        std::memcpy(&word, data + at, 8);
        if (hasZeroByte(word ^ closeMask) || hasZeroByte(word ^ slashMask)) break;
        at += 8;
    }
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
        // The cast keeps bytes from 128 up positive, so none can be mistaken for the -1 that marks
        // the end.
        input_char_ = static_cast<unsigned char>(text_[pos_++]);
        return true;
    }
    input_char_ = -1;
    end_of_input_ = true;
    return false;
}

char32_t Lexer::ShownChar() const {
    if (input_char_ < 0x80) return static_cast<char32_t>(input_char_);
    // GetChar has already moved past the byte, so decoding starts one back and the error can name
    // the whole character instead of a single byte.
    std::size_t at = pos_ - 1;
    return Engine::Utf::DecodeNext(text_, at);
}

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
    // An empty run must leave pending_high_ alone: between the two escapes of a surrogate pair the
    // string state scans a run of no characters, and a flush there would replace the first half
    // before its partner is read.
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
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. A
            // half without its partner becomes the replacement character.
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(pending_high_) - 0xD800) << 10) + (unit - 0xDC00);
            pending_high_ = 0;
            AppendUtf8(string_buffer_, cp);
        } else {
            AppendUtf8(string_buffer_, ReplacementCharacter);
        }
    } else {
        FlushPending();
        AppendUtf8(string_buffer_, unit);
    }
}

bool Lexer::NextToken() {
    return_ = false;
    for (;;) {
        if (!Step()) throw JsonException::InvalidCharacter(ShownChar());
        if (end_of_input_) return false;
        if (return_) {
            if (pending_high_ != 0) FlushPending();
            // The symbol's text becomes the value; a symbol without text only empties it.
            if (!string_buffer_.empty()) {
                string_value_.swap(string_buffer_);
                string_buffer_.clear();
            } else {
                string_value_.clear();
            }
            // The lookup needs the state that finished, so it comes before state_ is overwritten.
            // Char stands for the character itself: a comma gives 44, while state 3 gives Number.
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
    const auto finish = [this](int next) {
        return_ = true;
        next_state_ = next;
        return true;
    };
    const auto go = [this](int next) {
        next_state_ = next;
        return true;
    };
    const auto expect = [this, &finish, &go](int wanted, int next, bool last) {
        // The end of the text returns true without a transition; NextToken sees end_of_input_ and
        // stops.
        if (!GetChar()) return true;
        if (input_char_ != wanted) return false;
        return last ? finish(1) : go(next);
    };

    switch (state_) {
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
            // A leading zero has its own state, which takes a point or an exponent but no further
            // digit, so 0.5 passes and 01 fails at the 1.
            case '0':
                Append(c);
                return go(4);
            case 'f':
                return go(12);
            case 'n':
                return go(16);
            case 't':
                return go(9);
            case '\'':
                if (!allow_single_quoted_strings_) return false;
                // Both kinds of quote are reported as a double quote, so the caller handles one
                // symbol; states 23 and 24 remember which character must close the string.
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
    case 3:
    case 4:
    case 6:
    case 8:
        // These are the states in which a number may end: after whole digits (3), a lone zero (4),
        // fraction digits (6) and the exponent (8). 1.5e3 passes through 3, 5, 6, 7 and 8; a
        // second point or exponent is refused.
        while (GetChar()) {
            const int c = input_char_;
            if (IsDigit(c) && state_ != 4) {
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
                // The delimiter is a symbol of its own and must be read again in state 1: 12,
                // gives Number and then the comma. White space after a number is simply consumed.
                UngetChar();
                return finish(1);
            case '.':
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
        const char close = state_ == 19 ? '"' : '\'';
        // Each pass copies the plain run up to a quote or backslash. An escape leaves for state 21
        // and comes back here, so a string with escapes still yields one CharSeq.
        for (;;) {
            const std::size_t from = pos_;
            pos_ = ScanString(text_, from, close);
            AppendRun(from, pos_);
            if (!GetChar()) return true;
            if (input_char_ == '\\') {
                // One saved state is enough, because escapes do not nest.
                state_stack_ = state_;
                return go(21);
            }
            // The quote is put back for state 20 or 24 to report. An empty string therefore still
            // yields a CharSeq, with empty text.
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
        int unit = 0;
        // Exactly four hex digits are taken, so the unit fits in 16 bits: 0041 builds up as 0, 0,
        // 4, 65.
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
        input_char_ = '"';
        return finish(1);
    case 25:
        if (!GetChar()) return true;
        if (input_char_ == '*') return go(27);
        if (input_char_ == '/') return go(26);
        return false;
    case 26:
        while (GetChar()) {
            // go rather than finish: a comment produces no symbol, and NextToken carries on in
            // state 1.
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

} // namespace WJson
