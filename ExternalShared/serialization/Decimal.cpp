/*
 * Converts between doubles, decimal text and a 64-bit coefficient with a count of decimal places.
 * FromDouble goes through printed digits instead of binary arithmetic, and it shares the overflow
 * check in PushDigit with TryParse. TryParse keeps the scale as written, while FromDouble and the
 * comparison reduce values through Normalised.
 */
#include "ExternalShared/serialization/Decimal.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace Vexo::Helpers {

namespace {

[[noreturn]] void ThrowRange() { throw std::overflow_error("Value was either too large or too small for a Decimal."); }

// value * 10 + digit without leaving the 64-bit range; false when it would.
bool PushDigit(std::int64_t& value, int digit) {
    // The limit is tested before multiplying, since signed overflow is undefined. With
    // 922337203685477580 held, a 7 still fits and an 8 does not.
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
    return true;
}

// Drops trailing zeros of the fraction only: 1500 with scale 3 becomes 15 with scale 1, but 100
// with scale 0 stays. Zero ends at scale 0.
Decimal Normalised(Decimal d) {
    while (d.Scale > 0 && d.Units % 10 == 0) {
        d.Units /= 10;
        --d.Scale;
    }
    return d;
}

} // namespace

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) ThrowRange();
    if (value == 0) return {};
    // 15 significant digits, as "d.dddddddddddddde[+-]x".
    char text[40];
    // For 0.1 this prints "1.00000000000000e-01": 15 digits and exponent -1 give power -15, and
    // stripping 14 zeros leaves 1 with power -1, so Units 1, Scale 1.
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    std::int64_t digits = 0;
    int count = 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p == '.') continue;
        digits = digits * 10 + (*p - '0');
        ++count;
    }
    const int exponent = std::atoi(p + 1);
    // value = digits * 10^(exponent - count + 1)
    int power = exponent - count + 1;
    while (digits % 10 == 0 && digits != 0) {
        digits /= 10;
        ++power;
    }
    Decimal d;
    if (power >= 0) {
        for (int i = 0; i < power; ++i) {
            // Stops at the first zero that no longer fits, so 1e18 passes and 1e19 throws.
            if (!PushDigit(digits, 0)) ThrowRange();
        }
        d.Units = digits;
    } else {
        int scale = -power;
        // Too many places: round half away from zero to MaxScale.
        while (scale > MaxScale) {
            const std::int64_t rest = digits % 10;
            digits = digits / 10 + (rest >= 5 ? 1 : 0);
            --scale;
        }
        d.Units = digits;
        d.Scale = scale;
    }
    // The digits came from the absolute value, so the sign is applied after rounding.
    if (value < 0) d.Units = -d.Units;
    return Normalised(d);
}

bool Decimal::TryParse(std::string_view text, Decimal& result) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t units = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (!PushDigit(units, c - '0')) return false;
        ++digits;
        if (point && ++scale > MaxScale) return false;
    }
    // Rejects an empty text, a lone sign and a lone point; ".5" and "5." both pass.
    if (digits == 0) return false;
    result.Units = negative ? -units : units;
    result.Scale = scale;
    return true;
}

std::string Decimal::ToString() const {
    // Negating as unsigned also covers the smallest 64-bit value, whose positive counterpart does
    // not fit the signed type.
    std::string digits = std::to_string(Units < 0 ? -static_cast<std::uint64_t>(Units) : static_cast<std::uint64_t>(Units));
    if (Scale > 0) {
        // Guarantees a digit before the point: Units -1 with Scale 3 pads "1" to "0001", which
        // becomes "-0.001".
        if (digits.size() <= static_cast<std::size_t>(Scale))
            digits.insert(0, static_cast<std::size_t>(Scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(Scale), 1, '.');
    }
    return Units < 0 ? "-" + digits : digits;
}

double Decimal::ToDouble() const { return static_cast<double>(Units) / std::pow(10.0, Scale); }

bool operator==(const Decimal& a, const Decimal& b) {
    const Decimal x = Normalised(a);
    const Decimal y = Normalised(b);
    return x.Units == y.Units && x.Scale == y.Scale;
}

} // namespace Vexo::Helpers
