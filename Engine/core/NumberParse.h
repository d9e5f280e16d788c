#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// Invariant number parsing. The whole text must be the number: an optional leading "+" or
// "-", then digits (and for floating values "." and an exponent "e"/"E" with optional
// sign; ".5" and "5." are accepted). Surrounding spaces, tabs and line breaks are
// refused unless AllowWhitespace is given. Floating texts may also be "NaN", "Infinity",
// "+Infinity" or "-Infinity" (any letter case). Hexadecimal, group separators and the
// C library's "inf"/"nan(...)" spellings are refused.
// Every function returns false and leaves `result` untouched when the text is not a
// number or does not fit the type (integer overflow, a floating value beyond the largest
// finite one). A floating value too small to represent reads as zero of its sign.
enum class ParseStyle { Strict, AllowWhitespace };

bool TryParseInt32(std::string_view text, std::int32_t& result, ParseStyle style = ParseStyle::Strict);
bool TryParseInt64(std::string_view text, std::int64_t& result, ParseStyle style = ParseStyle::Strict);
// "-0" reads as 0; any other negative text is refused.
bool TryParseUInt64(std::string_view text, std::uint64_t& result, ParseStyle style = ParseStyle::Strict);
bool TryParseDouble(std::string_view text, double& result, ParseStyle style = ParseStyle::Strict);
bool TryParseFloat(std::string_view text, float& result, ParseStyle style = ParseStyle::Strict);
// TryParseDouble for a text whose form the caller has already checked (an optional sign, digits,
// an optional point and digits, an optional exponent): the same result without checking every
// character again. Any other text still gives false or a number, never a fault.
bool TryParseDecimalDouble(std::string_view text, double& result);

} // namespace Engine
