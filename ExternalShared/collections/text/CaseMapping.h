#pragma once

namespace Vexo::Extensions {

// Simple one-to-one case mapping of code points, the same in every locale. Covers the Latin
// (Basic, Latin-1, Extended-A), Greek and Cyrillic letters; every other code point maps to
// itself.
class CaseMapping {
public:
    static char32_t ToUpper(char32_t c);
    static char32_t ToLower(char32_t c);
    // A capital letter: one that has a different small form.
    static bool IsUpper(char32_t c) { return ToLower(c) != c; }
};

} // namespace Vexo::Extensions
