#pragma once

#include "Engine/core/Utf.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace WJson {

namespace Detail {

// Printable ASCII other than the quote and the backslash is copied as it stands.
inline constexpr std::array<bool, 256> kPlainJsonChar = [] {
    std::array<bool, 256> plain{};
    for (int c = 32; c <= 126; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// Whether all eight bytes of `word` are plain: none below 32, none at or above 127, and no
// quote or backslash. Exact: each test only asks whether some byte has the property.
inline bool AllPlainJsonChars(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const auto hasZero = [](std::uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
    if (((word - ones * 32) & ~word & highs) != 0) return false; // a byte below 32
    if ((word & highs) != 0) return false;                        // a byte of 128 or more
    return !hasZero(word ^ (ones * 127)) && !hasZero(word ^ (ones * '"')) && !hasZero(word ^ (ones * '\\'));
}

// Offset of the first byte in data[0..16) that is not plain, or 16 when all are.
inline int FirstNotPlainOf16(const char* data) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    // Signed compare: bytes below 32 and bytes of 128 or more (negative) both count as below.
    const __m128i special = _mm_or_si128(
        _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(32)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(127))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    const int mask = _mm_movemask_epi8(special);
    return mask == 0 ? 16 : __builtin_ctz(static_cast<unsigned>(mask));
#else
    for (int half = 0; half < 16; half += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + half, 8);
        if (!AllPlainJsonChars(word)) {
            for (int k = half;; ++k)
                if (!kPlainJsonChar[static_cast<unsigned char>(data[k])]) return k;
        }
    }
    return 16;
#endif
}

} // namespace Detail

// Four upper-case hexadecimal digits of a UTF-16 code unit.
inline void IntToHex(int n, char hex[4]) {
    constexpr char digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        hex[i] = digits[n & 15];
        n >>= 4;
    }
}

// The escaped contents of a JSON string (no quotes), handed to `put` as pieces: runs of plain
// characters whole, the quote and the backslash after a backslash, the named control escapes,
// and everything else below 32 or above 126 as \u escapes of its UTF-16 units, so the text is
// plain ASCII (a character beyond 16 bits gives two escapes).
template <class Put> void EscapeJsonString(std::string_view text, Put&& put) {
    std::size_t run = 0;
    std::size_t i = 0;
    char escape[6] = {'\\', 'u', '0', '0', '0', '0'};
    while (i < text.size()) {
        // Runs of plain text go sixteen characters at a time; a shorter rest is scanned as one
        // block padded with plain characters, which short texts such as member names are.
        if (i + 16 <= text.size()) {
            const int plain = Detail::FirstNotPlainOf16(text.data() + i);
            i += static_cast<std::size_t>(plain);
            if (plain == 16) continue;
        } else {
            const std::size_t rest = text.size() - i;
            char block[16];
            std::memset(block, 'a', sizeof block);
            std::memcpy(block, text.data() + i, rest);
            const std::size_t plain = static_cast<std::size_t>(Detail::FirstNotPlainOf16(block));
            if (plain >= rest) {
                i = text.size();
                break;
            }
            i += plain;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (Detail::kPlainJsonChar[c]) {
            ++i;
            continue;
        }
        if (i > run) put(text.substr(run, i - run));
        if (c < 0x80) {
            ++i;
            switch (c) {
            case '"':
                put(std::string_view("\\\""));
                break;
            case '\\':
                put(std::string_view("\\\\"));
                break;
            case '\b':
                put(std::string_view("\\b"));
                break;
            case '\t':
                put(std::string_view("\\t"));
                break;
            case '\n':
                put(std::string_view("\\n"));
                break;
            case '\f':
                put(std::string_view("\\f"));
                break;
            case '\r':
                put(std::string_view("\\r"));
                break;
            default:
                IntToHex(c, escape + 2);
                put(std::string_view(escape, 6));
                break;
            }
        } else {
            char16_t units[2];
            const int count = Engine::Utf::EncodeUtf16(Engine::Utf::DecodeNext(text, i), units);
            for (int u = 0; u < count; ++u) {
                IntToHex(units[u], escape + 2);
                put(std::string_view(escape, 6));
            }
        }
        run = i;
    }
    if (i > run) put(text.substr(run, i - run));
}

} // namespace WJson
