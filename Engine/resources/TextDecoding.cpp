/*
 * Turns the raw bytes of a text asset into a UTF-8 string. DecodeTextAsset compares the leading
 * bytes with the known byte-order marks, strips the one that matches and passes the rest to the
 * UTF-16 or UTF-32 decoder with the byte order it implies. Both decoders feed one code point at a
 * time to AppendUtf8, which does the encoding and swaps invalid values for U+FFFD, so a malformed
 * unit does not stop the decoding.
 */
#include "Engine/resources/TextDecoding.h"

#include <cstddef>

namespace Engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes a lead byte with the length and top bits, then six bits per continuation byte: U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    // Tested before a branch is picked, so the decoders may pass raw, unchecked units.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::string out;
    // A starting size, not a limit: a two-byte unit can grow to three UTF-8 bytes.
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) -> char32_t {
        return bigEndian ? static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1])
                         : static_cast<char32_t>(bytes[i + 1] << 8 | bytes[i]);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unitAt(i);
        // A high surrogate needs two more bytes behind it; without them it falls through as a lone
        // one.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit); // a lone surrogate turns into U+FFFD there
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string DecodeUtf32(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        char32_t c = bigEndian ? (char32_t(bytes[i]) << 24 | char32_t(bytes[i + 1]) << 16 |
                                  char32_t(bytes[i + 2]) << 8 | char32_t(bytes[i + 3]))
                               : (char32_t(bytes[i + 3]) << 24 | char32_t(bytes[i + 2]) << 16 |
                                  char32_t(bytes[i + 1]) << 8 | char32_t(bytes[i]));
        AppendUtf8(out, c);
    }
    // One to three leftover bytes give a single U+FFFD.
    if (i < bytes.size()) AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> mark) {
    if (bytes.size() < mark.size()) return false;
    std::size_t i = 0;
    for (std::uint8_t b : mark) {
        if (bytes[i++] != b) return false;
    }
    return true;
}

} // namespace

std::string DecodeTextAsset(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        return std::string(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3);
    }
    // UTF-32 LE's mark begins like UTF-16 LE's, so it is tested first.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return DecodeUtf32(bytes.subspan(4), false);
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return DecodeUtf32(bytes.subspan(4), true);
    if (StartsWith(bytes, {0xFF, 0xFE})) return DecodeUtf16(bytes.subspan(2), false);
    if (StartsWith(bytes, {0xFE, 0xFF})) return DecodeUtf16(bytes.subspan(2), true);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace Engine
