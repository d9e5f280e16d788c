#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vexo::Helpers {

// A base-10 number for the few places that want exact decimal places: a whole coefficient and
// a count of decimal places, so 1.50 is Units 150, Scale 2. The range is that of the 64-bit
// coefficient; up to MaxScale places.
struct Decimal {
    static constexpr int MaxScale = 18;

    std::int64_t Units = 0;
    int Scale = 0;

    // The double to 15 significant digits, trailing zeros dropped (0.1 gives 0.1, not the
    // binary value's 55 digits). Non-finite or out-of-range values are a std::overflow_error.
    static Decimal FromDouble(double value);
    // Invariant text: an optional "-" or "+", digits, optionally "." and digits. False for any
    // other text, for more than MaxScale places and for values beyond the range.
    static bool TryParse(std::string_view text, Decimal& result);

    // Invariant text with exactly Scale places ("1.50", "-0.001", "12").
    std::string ToString() const;
    double ToDouble() const;

    // Equal values compare equal whatever their scale (1.5 == 1.50).
    friend bool operator==(const Decimal& a, const Decimal& b);
};

} // namespace Vexo::Helpers
