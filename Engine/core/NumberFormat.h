#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

template <class T>
concept FormattableInteger = std::integral<T> && !std::same_as<T, bool>;

// Invariant number text: the same bytes on every machine, whatever the C locale or the
// user's culture. Format strings:
//   ""/"G"/"Gn"  general: n significant digits (default 7 for float, 15 for double, all
//                digits for integers), no trailing zeros, scientific ("1E-05", "1.5E+20")
//                when the decimal exponent is below -4 or not below the precision
//   "R"          shortest text that reads back to the same float/double, laid out like "G"
//   "Fn"         fixed, n decimals (default 2)
//   "Nn"         fixed, n decimals (default 2), integer digits grouped by three with ","
//   "Cn"         currency as the invariant culture writes it: "¤1,234.57", "(¤1,234.57)"
//   "En"         scientific, n decimals (default 6), exponent sign and three digits
//   "Dn"         integers only: decimal, zero-padded to n digits, sign first
//   anything else is a custom pattern of "0" (digit), "#" (digit if significant), "."
//   (decimal point; with no digit place before it the integer digits go right before
//   it, so ".00" gives "12.35" for 12.345), "," (group separator between digit places;
//   a run of commas right before the point or the end divides by 1000 each), "\x" and
//   '...'/"..." literals; other characters are copied. A value that rounds to zero
//   drops its sign, so "###,###" gives "" for 0. Custom patterns of floating values
//   work on the G7/G15 digits.
// Non-finite values give "NaN", "Infinity", "-Infinity" in every format; negative zero
// keeps its sign in the standard formats ("-0", "-0.00"). Floating values are rounded
// correctly from their exact binary value (as printf does, so an exact tie goes to the
// even digit: 0.125 in "F2" is "0.12"); integer digits cut by "Gn"/"En" and the G7/G15
// digits re-rounded by a custom pattern round half away from zero. "R" on an integer is
// its plain decimal.
// An unknown or malformed standard format, or "D" on a floating value, throws
// std::invalid_argument.
class NumberFormat {
public:
    static std::string Format(double value, std::string_view format);
    static std::string Format(float value, std::string_view format);
    static std::string Format(std::int64_t value, std::string_view format);
    static std::string Format(std::uint64_t value, std::string_view format);
    template <FormattableInteger T>
    static std::string Format(T value, std::string_view format) {
        std::string out;
        AppendTo(out, value, format);
        return out;
    }

    static std::string ToString(double value);  // "G15"
    static std::string ToString(float value);   // "G7"
    static std::string ToString(bool value);    // "True" / "False"
    template <FormattableInteger T>
    static std::string ToString(T value) {
        std::string out;
        AppendTo(out, value);
        return out;
    }

    // Shortest round-trip texts ("R").
    static std::string ToRoundTrip(double value);
    static std::string ToRoundTrip(float value);

    // Append forms: nothing is allocated beyond the growth of `out`.
    static void AppendTo(std::string& out, double value, std::string_view format = {});
    static void AppendTo(std::string& out, float value, std::string_view format = {});
    static void AppendTo(std::string& out, bool value);
    static void AppendTo(std::string& out, std::int64_t value, std::string_view format);
    static void AppendTo(std::string& out, std::uint64_t value, std::string_view format);
    template <FormattableInteger T>
    static void AppendTo(std::string& out, T value, std::string_view format = {}) {
        if constexpr (std::is_signed_v<T>) {
            AppendTo(out, static_cast<std::int64_t>(value), format);
        } else {
            AppendTo(out, static_cast<std::uint64_t>(value), format);
        }
    }
};

} // namespace Engine
