/*
 * Turns numbers into display text by choosing a format string and handing it to the engine's
 * number formatter. The text overloads only copy their input, so a caller can pass a number or a
 * ready-made text in the same way. The coin forms test for zero before they go on to the grouped
 * forms, since the grouped pattern prints no digit for it. No state is kept between calls.
 */
#include "ExternalShared/collections/text/FormatExtension.h"

#include "Engine/core/Math.h"
#include "Engine/core/NumberFormat.h"

#include <algorithm>

namespace Vexo::Extensions {

namespace {

constexpr std::string_view Grouped = "###,###";
constexpr std::string_view Currency = "C2";

// Joins the kind letter and the digit count, so 'D' with 3 gives "D3". A dec outside 0 to 99 is
// clamped: -1 acts as 0.
std::string FixedFormat(char kind, int dec) { return kind + std::to_string(std::clamp(dec, 0, 99)); }

} // namespace

std::string FormatExtension::ToFormattedString(int value) {
    return Engine::NumberFormat::Format(value, Grouped);
}

// Rounded to a whole number first, halfway values to the even one (2.5 gives "2"); the
// pattern's own rounding would send them away from zero.
std::string FormatExtension::ToFormattedString(float value) {
    return Engine::NumberFormat::Format(Engine::Math::Round(value), Grouped);
}

std::string FormatExtension::ToFormattedString(std::string_view value) { return std::string(value); }

std::string FormatExtension::ToCoinFormattedString(int value) {
    return value == 0 ? std::string("0") : ToFormattedString(value);
}

std::string FormatExtension::ToCoinFormattedString(float value) {
    // The test is made on the value before rounding, so it is met by an exact zero only.
    return value == 0.0f ? Engine::NumberFormat::ToString(value) : ToFormattedString(value);
}

std::string FormatExtension::ToCoinFormattedString(std::string_view value) { return std::string(value); }

std::string FormatExtension::ToCurrencyFormattedString(int value) {
    return Engine::NumberFormat::Format(value, Currency);
}

std::string FormatExtension::ToCurrencyFormattedString(float value) {
    return Engine::NumberFormat::Format(value, Currency);
}

std::string FormatExtension::ToCurrencyFormattedString(std::string_view value) { return std::string(value); }

std::string FormatExtension::ToFixedDecimal(int value, int dec) {
    return Engine::NumberFormat::Format(value, FixedFormat('D', dec));
}

std::string FormatExtension::ToFixedDecimal(float value, int dec) {
    return Engine::NumberFormat::Format(value, FixedFormat('F', dec));
}

std::string FormatExtension::ToFixedDecimal(std::string_view value, int /*dec*/) {
    return std::string(value);
}

} // namespace Vexo::Extensions
