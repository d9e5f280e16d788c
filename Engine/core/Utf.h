#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Text is UTF-8 in std::string everywhere; these helpers give the UTF-16 view of it where a
// result is defined on UTF-16 code units (hashes, "\u" escapes, character counts).
// Ill-formed UTF-8 always decodes to U+FFFD, one per maximal subpart (the longest prefix
// of a well-formed sequence, or a single byte), as the Unicode standard recommends.
namespace Engine::Utf {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Decodes the code point at `pos` and moves `pos` past it (past the maximal subpart for an
// ill-formed sequence, which gives U+FFFD). `pos` must be below utf8.size().
char32_t DecodeNext(std::string_view utf8, std::size_t& pos);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF give U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// Writes the UTF-16 form of a code point (surrogates and values above U+10FFFF as U+FFFD)
// and returns the number of units written (1 or 2).
int EncodeUtf16(char32_t codePoint, char16_t units[2]);

bool IsValidUtf8(std::string_view text);
// The text with every ill-formed sequence replaced by U+FFFD (a copy even when valid).
std::string Utf8Sanitize(std::string_view text);

// Calls fn(char16_t) for every UTF-16 code unit of the text, in order.
template <class Fn>
void ForEachUtf16Unit(std::string_view utf8, Fn&& fn) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const unsigned char byte = static_cast<unsigned char>(utf8[pos]);
        if (byte < 0x80) {
            ++pos;
            fn(static_cast<char16_t>(byte));
            continue;
        }
        char16_t units[2];
        const int count = EncodeUtf16(DecodeNext(utf8, pos), units);
        fn(units[0]);
        if (count == 2) fn(units[1]);
    }
}

// Number of UTF-16 code units of the text.
std::size_t Utf16Length(std::string_view utf8);
std::u16string ToUtf16(std::string_view utf8);
// Surrogate pairs join into one code point; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view utf16);

// Builds UTF-8 text from a mix of UTF-16 code units and ordinary text. A high surrogate
// waits for the next unit: a low surrogate completes the pair, anything else (or Finish)
// turns the waiting one into U+FFFD first. A lone low surrogate becomes U+FFFD.
class Utf16Builder {
public:
    void AppendUnit(char16_t unit);
    void AppendCodePoint(char32_t codePoint);
    void AppendChar(char byte);
    void AppendUtf8(std::string_view text);
    // Flushes a waiting high surrogate and gives the text built so far.
    const std::string& Finish();
    // Finish, then moves the text out and leaves the builder empty.
    std::string Take();
    void Clear();
    bool Empty() const { return text_.empty() && pendingHigh_ == 0; }

private:
    void FlushPending();

    std::string text_;
    char16_t pendingHigh_ = 0;
};

inline void AppendUtf16Unit(Utf16Builder& builder, char16_t unit) { builder.AppendUnit(unit); }

// Encoding named by a leading byte-order mark; UTF-8 when there is none.
enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Utf32LittleEndian, Utf32BigEndian };

// The encoding and the length of its mark (0 when the bytes carry none).
TextEncoding DetectEncoding(std::span<const std::uint8_t> bytes, std::size_t& markLength);

// Decodes a byte buffer to UTF-8 by its byte-order mark (EF BB BF, FF FE 00 00, 00 00 FE FF,
// FF FE, FE FF; else UTF-8), dropping the mark. Ill-formed input, lone surrogates, code
// points beyond U+10FFFF and odd trailing bytes become U+FFFD.
std::string DecodeText(std::span<const std::uint8_t> bytes);
std::string DecodeText(std::string_view bytes);

} // namespace Engine::Utf
