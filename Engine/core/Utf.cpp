/*
 * Converts text between UTF-8, UTF-16 and UTF-32 and replaces ill-formed input with U+FFFD instead
 * of failing. Decode is the one strict UTF-8 reader; validation, sanitising and DecodeNext rest on
 * it. UTF-16 input goes through Utf16Builder, which holds back a high surrogate until the next
 * unit shows whether it completes a pair. DecodeText ties these together: it detects a byte order
 * mark, skips it and sends the rest down the matching path, with the result always in UTF-8.
 */
#include "Engine/core/Utf.h"

namespace Engine::Utf {

namespace {

// Decodes one sequence; `ok` is false for an ill-formed one (then the result is U+FFFD
// and `pos` has moved past its maximal subpart).
char32_t Decode(std::string_view text, std::size_t& pos, bool& ok) {
    // The caller must ensure pos < text.size(). At least this one byte is consumed on each call,
    // so loops over damaged text still advance.
    const auto byte0 = static_cast<unsigned char>(text[pos++]);
    ok = true;
    if (byte0 < 0x80) return byte0;
    int needed = 0;
    char32_t codePoint = 0;
    // Allowed range of the next continuation byte. Some lead bytes narrow it for the first
    // continuation only; the loop then resets it.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (byte0 >= 0xC2 && byte0 <= 0xDF) {
        needed = 1;
        codePoint = byte0 & 0x1F;
    } else if (byte0 >= 0xE0 && byte0 <= 0xEF) {
        needed = 2;
        codePoint = byte0 & 0x0F;
        if (byte0 == 0xE0) low = 0xA0;  // no overlong forms
        if (byte0 == 0xED) high = 0x9F; // no surrogates
    } else if (byte0 >= 0xF0 && byte0 <= 0xF4) {
        needed = 3;
        codePoint = byte0 & 0x07;
        if (byte0 == 0xF0) low = 0x90;  // no overlong forms
        if (byte0 == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        // Reached by a stray continuation byte (80 to BF), by C0 and C1, which could only start
        // overlong forms, and by F5 to FF.
        ok = false;
        return ReplacementCharacter;
    }
    for (int i = 0; i < needed; ++i) {
        if (pos >= text.size()) {
            ok = false;
            return ReplacementCharacter;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        // The offending byte is left unread because it may start a character of its own. E2 82 41
        // gives U+FFFD and then 'A'.
        if (byte < low || byte > high) {
            ok = false;
            return ReplacementCharacter;
        }
        low = 0x80;
        high = 0xBF;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
        ++pos;
    }
    return codePoint;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

char32_t CombineSurrogates(char16_t high, char16_t low) {
    // Each half carries ten bits above the 0x10000 base. D83D and DE00 give 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

} // namespace

char32_t DecodeNext(std::string_view utf8, std::size_t& pos) {
    bool ok = true;
    return Decode(utf8, pos, ok);
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (IsSurrogate(codePoint) || codePoint > 0x10FFFF) {
        out.append(kReplacementUtf8);
    } else if (codePoint < 0x10000) {
        // Splits 16 bits into 4 + 6 + 6, so U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Returns how many units were written; units[1] is left untouched when the result is 1. U+1F600
// has offset 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
int EncodeUtf16(char32_t codePoint, char16_t units[2]) {
    if (IsSurrogate(codePoint) || codePoint > 0x10FFFF) {
        units[0] = static_cast<char16_t>(ReplacementCharacter);
        return 1;
    }
    if (codePoint < 0x10000) {
        units[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    const char32_t offset = codePoint - 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    return 2;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    bool ok = true;
    while (pos < text.size()) {
        Decode(text, pos, ok);
        if (!ok) return false;
    }
    return true;
}

// Copies well-formed stretches whole and breaks them only at an error. For 'A', FF, 'B' the error
// has start = 1, so 'A' and the replacement are appended, validStart becomes 2, and the tail 'B'
// follows after the loop.
std::string Utf8Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    std::size_t validStart = 0;
    bool ok = true;
    while (pos < text.size()) {
        const std::size_t start = pos;
        Decode(text, pos, ok);
        if (ok) continue;
        out.append(text.substr(validStart, start - validStart));
        out.append(kReplacementUtf8);
        validStart = pos;
    }
    out.append(text.substr(validStart));
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t length = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // ASCII shortcut: one byte is one unit, with no decoding needed.
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            ++length;
            continue;
        }
        // Code points from 0x10000 up need a surrogate pair. An ill-formed sequence decodes to
        // U+FFFD and so counts as one unit.
        length += DecodeNext(utf8, pos) >= 0x10000 ? 2 : 1;
    }
    return length;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result, as UTF-16 never needs more units than UTF-8 needs bytes.
    out.reserve(utf8.size());
    ForEachUtf16Unit(utf8, [&out](char16_t unit) { out.push_back(unit); });
    return out;
}

std::string FromUtf16(std::u16string_view utf16) {
    Utf16Builder builder;
    for (char16_t unit : utf16) builder.AppendUnit(unit);
    return builder.Take();
}

void Utf16Builder::FlushPending() {
    // Zero can mark "nothing held" because it is not a surrogate value.
    if (pendingHigh_ == 0) return;
    pendingHigh_ = 0;
    text_.append(kReplacementUtf8);
}

void Utf16Builder::AppendUnit(char16_t unit) {
    if (pendingHigh_ != 0) {
        if (IsLowSurrogate(unit)) {
            // The Utf:: prefix is needed: the member AppendUtf8 would otherwise hide the free
            // function.
            Utf::AppendUtf8(text_, CombineSurrogates(pendingHigh_, unit));
            pendingHigh_ = 0;
            return;
        }
        // The held unit found no partner, so its replacement goes out before the new unit, which
        // is then handled afresh and may itself be a high surrogate.
        FlushPending();
    }
    if (IsHighSurrogate(unit)) {
        pendingHigh_ = unit;
        return;
    }
    // A lone low surrogate comes out as U+FFFD through AppendUtf8.
    Utf::AppendUtf8(text_, unit);
}

void Utf16Builder::AppendCodePoint(char32_t codePoint) {
    // Flushing first keeps the output in order; the same step opens the other appending methods
    // below.
    FlushPending();
    Utf::AppendUtf8(text_, codePoint);
}

void Utf16Builder::AppendChar(char byte) {
    FlushPending();
    text_.push_back(byte);
}

void Utf16Builder::AppendUtf8(std::string_view text) {
    FlushPending();
    // Appended without validation, so the caller must pass well-formed UTF-8 to keep the text
    // well-formed.
    text_.append(text);
}

// Ends any held surrogate, so a low surrogate appended afterwards no longer pairs with it. The
// reference is to the builder's own buffer and shows later changes.
const std::string& Utf16Builder::Finish() {
    FlushPending();
    return text_;
}

std::string Utf16Builder::Take() {
    FlushPending();
    std::string out = std::move(text_);
    // A moved-from string has unspecified content, so it is cleared to make the builder reusable.
    text_.clear();
    return out;
}

void Utf16Builder::Clear() {
    text_.clear();
    pendingHigh_ = 0;
}

TextEncoding DetectEncoding(std::span<const std::uint8_t> bytes, std::size_t& markLength) {
    const auto starts = [&bytes](std::initializer_list<std::uint8_t> mark) {
        if (bytes.size() < mark.size()) return false;
        std::size_t i = 0;
        for (std::uint8_t b : mark)
            if (bytes[i++] != b) return false;
        return true;
    };
    // markLength is set ahead of each group of tests, so whichever return is taken leaves the
    // matching length behind.
    markLength = 3;
    if (starts({0xEF, 0xBB, 0xBF})) return TextEncoding::Utf8;
    markLength = 4;
    // Before FF FE: the UTF-32 mark begins with the UTF-16 one.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return TextEncoding::Utf32LittleEndian;
    if (starts({0x00, 0x00, 0xFE, 0xFF})) return TextEncoding::Utf32BigEndian;
    markLength = 2;
    if (starts({0xFF, 0xFE})) return TextEncoding::Utf16LittleEndian;
    if (starts({0xFE, 0xFF})) return TextEncoding::Utf16BigEndian;
    // Without a mark the text is taken as UTF-8 and nothing is skipped.
    markLength = 0;
    return TextEncoding::Utf8;
}

std::string DecodeText(std::span<const std::uint8_t> bytes) {
    std::size_t markLength = 0;
    const TextEncoding encoding = DetectEncoding(bytes, markLength);
    const std::span<const std::uint8_t> body = bytes.subspan(markLength);
    switch (encoding) {
    case TextEncoding::Utf8:
        return Utf8Sanitize(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian: {
        const bool little = encoding == TextEncoding::Utf16LittleEndian;
        Utf16Builder builder;
        std::size_t i = 0;
        for (; i + 1 < body.size(); i += 2) {
            const unsigned first = body[i];
            const unsigned second = body[i + 1];
            builder.AppendUnit(static_cast<char16_t>(little ? (second << 8) | first : (first << 8) | second));
        }
        // An odd last byte cannot form a unit and becomes U+FFFD. A high surrogate still held at
        // that point is flushed first and adds a replacement of its own.
        if (i < body.size()) builder.AppendCodePoint(ReplacementCharacter);
        return builder.Take();
    }
    case TextEncoding::Utf32LittleEndian:
    case TextEncoding::Utf32BigEndian: {
        const bool little = encoding == TextEncoding::Utf32LittleEndian;
        std::string out;
        // Four input bytes yield at most four bytes of UTF-8, so this is enough for the complete
        // units.
        out.reserve(body.size());
        std::size_t i = 0;
        for (; i + 3 < body.size(); i += 4) {
            char32_t codePoint = 0;
            for (int k = 0; k < 4; ++k) {
                // Visits the most significant byte first in either order: for little-endian 41 00
                // 00 00 the index runs from i + 3 down to i and gives 0x41.
                const std::size_t at = little ? i + 3 - static_cast<std::size_t>(k) : i + static_cast<std::size_t>(k);
                codePoint = (codePoint << 8) | body[at];
            }
            AppendUtf8(out, codePoint);
        }
        // One to three leftover bytes become a single replacement character.
        if (i < body.size()) out.append(kReplacementUtf8);
        return out;
    }
    }
    return {};
}

std::string DecodeText(std::string_view bytes) {
    // Views the same memory as unsigned bytes without copying it.
    return DecodeText(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace Engine::Utf
