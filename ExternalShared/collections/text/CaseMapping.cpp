/*
 * Maps letters through range tests and fixed offsets, without tables or state. The first matching
 * test returns, and unmatched code points fall through unchanged. Both directions share two block
 * predicates that tell whether the capital of a neighbouring pair is even or odd; the low bit then
 * picks the partner, as in 0x101 to 0x100.
 */
#include "ExternalShared/collections/text/CaseMapping.h"

namespace Vexo::Extensions {

namespace {

// Latin Extended-A alternates capital and small letters; in these blocks the capital is odd.
bool OddCapitalBlock(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }
bool EvenCapitalBlock(char32_t c) {
    return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177) ||
           (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF);
}

} // namespace

char32_t CaseMapping::ToUpper(char32_t c) {
    if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    if (EvenCapitalBlock(c)) return (c & 1u) ? c - 1 : c;
    if (OddCapitalBlock(c)) return (c & 1u) ? c : c - 1;
    // Final sigma 0x3C2 shares the capital 0x3A3 with 0x3C3, so lowering that capital again gives
    // 0x3C3, not the original letter.
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

char32_t CaseMapping::ToLower(char32_t c) {
    if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (EvenCapitalBlock(c)) return (c & 1u) ? c : c + 1;
    if (OddCapitalBlock(c)) return (c & 1u) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

} // namespace Vexo::Extensions
