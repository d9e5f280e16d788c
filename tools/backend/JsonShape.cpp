/*
 * Checks in one pass, without building a tree, that a text is exactly one JSON value within given
 * limits on depth and element count. CheckJsonShape runs a short-lived scanner whose cursor only
 * moves forward; its helpers consume one piece of syntax at a time and the value loop decides what
 * may come next. The first fault ends the scan, and JsonShapeMessage turns it into text for the
 * client. The HTTP handler calls this before the real parser sees the body.
 */
#include "tools/backend/JsonShape.h"

#include <cstdint>
#include <vector>

namespace QuabbBackend {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

class Scanner {
public:
    Scanner(std::string_view text, const JsonShapeLimits& limits) : text_(text), limits_(limits) {}

    JsonShapeFault Run() {
        SkipSpace();
        if (JsonShapeFault fault = Value(); fault != JsonShapeFault::None) return fault;
        SkipSpace();
        return at_ == text_.size() ? JsonShapeFault::None : JsonShapeFault::TrailingBytes;
    }

private:
    // Iterative over containers: a deep body never deepens the call stack.
    JsonShapeFault Value() {
        // The open containers as one bit each (1: object).
        std::size_t depth = 0;
        // Depth d lives at bit (d - 1) % 64 of word (d - 1) / 64, so depth 65 is bit 0 of word 1.
        // inObject may only be called with a container open, or depth - 1 would wrap.
        std::vector<std::uint64_t> objects((limits_.maxDepth + 63) / 64 + 1, 0);
        auto inObject = [&] { return (objects[(depth - 1) / 64] >> ((depth - 1) % 64)) & 1u; };
        for (;;) {
            // A value.
            if (++elements_ > limits_.maxElements) return JsonShapeFault::TooManyElements;
            if (at_ >= text_.size()) return JsonShapeFault::Malformed;
            const char c = text_[at_];
            bool opened = false;
            if (c == '{' || c == '[') {
                if (depth >= limits_.maxDepth) return JsonShapeFault::TooDeep;
                ++depth;
                const std::uint64_t bit = std::uint64_t{1} << ((depth - 1) % 64);
                // The bit has to be cleared as well as set: in [{"a":1},[2]] the second inner
                // container reuses depth 2, where the object left a 1.
                if (c == '{') objects[(depth - 1) / 64] |= bit;
                else objects[(depth - 1) / 64] &= ~bit;
                ++at_;
                SkipSpace();
                const char close = c == '{' ? '}' : ']';
                // An empty container is a finished value, so depth drops back at once and the code
                // after a value takes over.
                if (at_ < text_.size() && text_[at_] == close) {
                    ++at_;
                    --depth;
                } else {
                    opened = true;
                }
            } else if (c == '"') {
                if (!String()) return JsonShapeFault::Malformed;
            } else if (c == '-' || IsDigit(c)) {
                if (!Number()) return JsonShapeFault::Malformed;
            } else if (!Word("true") && !Word("false") && !Word("null")) {
                return JsonShapeFault::Malformed;
            }
            if (opened && inObject()) {
                if (JsonShapeFault fault = Key(); fault != JsonShapeFault::None) return fault;
                continue;
            }
            if (opened) continue;
            // After a value: a separator, or the ends of containers.
            for (;;) {
                // A closing bracket finishes a value itself, so "]]" is handled by going round
                // this loop. At depth 0 the outermost value is complete, and Run looks for
                // leftover bytes.
                if (depth == 0) return JsonShapeFault::None;
                SkipSpace();
                if (at_ >= text_.size()) return JsonShapeFault::Malformed;
                const char next = text_[at_++];
                if (next == ',') {
                    SkipSpace();
                    // After a comma another value must follow: in [1,] the outer loop meets the
                    // bracket and reports Malformed.
                    if (!inObject()) break;
                    if (JsonShapeFault fault = Key(); fault != JsonShapeFault::None) return fault;
                    break;
                }
                if (next != (inObject() ? '}' : ']')) return JsonShapeFault::Malformed;
                --depth;
            }
        }
    }

    // A member name and its colon, leaving the scanner at the member's value.
    JsonShapeFault Key() {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != '"' || !String()) return JsonShapeFault::Malformed;
        // Names count as elements too: {"a":1} makes three, the object, the name and the number.
        if (++elements_ > limits_.maxElements) return JsonShapeFault::TooManyElements;
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != ':') return JsonShapeFault::Malformed;
        ++at_;
        SkipSpace();
        return JsonShapeFault::None;
    }

    bool String() {
        ++at_;
        while (at_ < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') return true;
            // Raw control characters are refused; bytes from 0x80 up pass as they are, with no
            // check of UTF-8 here.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (at_ >= text_.size()) return false;
                const char e = text_[at_++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i, ++at_)
                        if (at_ >= text_.size() || !IsHex(text_[at_])) return false;
                } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' &&
                           e != 't') {
                    return false;
                }
            }
        }
        return false;
    }

    bool Number() {
        if (text_[at_] == '-') ++at_;
        if (at_ >= text_.size()) return false;
        // A leading 0 stands alone. In 01 the number ends after the 0, and the 1 left over is then
        // refused: TrailingBytes at top level, Malformed inside a container.
        if (text_[at_] == '0') {
            ++at_;
        } else if (!Digits()) {
            return false;
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!Digits()) return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!Digits()) return false;
        }
        return true;
    }

    bool Digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && IsDigit(text_[at_]))
            ++at_;
        return at_ > start;
    }

    bool Word(std::string_view word) {
        // The cursor moves only on a full match, so Value can try the three words in turn from the
        // same place.
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_]))
            ++at_;
    }

    std::string_view text_;
    // Held by reference, so the caller's limits must outlive the scanner.
    const JsonShapeLimits& limits_;
    std::size_t at_ = 0;
    std::size_t elements_ = 0;
};

} // namespace

JsonShapeFault CheckJsonShape(std::string_view text, const JsonShapeLimits& limits) {
    return Scanner(text, limits).Run();
}

std::string_view JsonShapeMessage(JsonShapeFault fault) {
    switch (fault) {
    case JsonShapeFault::None: return "";
    case JsonShapeFault::Malformed: return "the body is not JSON";
    case JsonShapeFault::TooDeep: return "the body is nested too deeply";
    case JsonShapeFault::TooManyElements: return "the body has too many elements";
    case JsonShapeFault::TrailingBytes: return "the body has bytes after the JSON";
    }
    // Reached only by a value outside the enumeration.
    return "the body is not JSON";
}

} // namespace QuabbBackend
