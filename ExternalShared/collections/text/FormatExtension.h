#pragma once

#include <string>
#include <string_view>

namespace Vexo::Extensions {

// Grouped, coin and currency renderings of numbers, with the invariant culture's rules (","
// groups, "." decimals, the currency sign "¤").
class FormatExtension {
public:
    // Digits grouped by three ("1,234,567"); 0 gives "". Floats are first rounded to a whole
    // number, halfway values to the even one.
    static std::string ToFormattedString(int value);
    static std::string ToFormattedString(float value);
    static std::string ToFormattedString(std::string_view value);

    // As ToFormattedString, except that zero gives "0".
    static std::string ToCoinFormattedString(int value);
    static std::string ToCoinFormattedString(float value);
    static std::string ToCoinFormattedString(std::string_view value);

    // Currency with two decimals: "¤1,234.50", negatives in parentheses.
    static std::string ToCurrencyFormattedString(int value);
    static std::string ToCurrencyFormattedString(float value);
    static std::string ToCurrencyFormattedString(std::string_view value);

    // `dec` (0 to 99) fixed digits: an int zero-padded to dec digits ("007"), a float with dec
    // decimals ("3.14"); a text is returned unchanged.
    static std::string ToFixedDecimal(int value, int dec);
    static std::string ToFixedDecimal(float value, int dec);
    static std::string ToFixedDecimal(std::string_view value, int dec);
};

} // namespace Vexo::Extensions
