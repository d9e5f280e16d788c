#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Positional formatting of translated texts: "{0}", "{1}", ... stand for the arguments, "{{"
// and "}}" for single braces. Texts come from data, so a text that cannot be formatted (a
// stray brace, a placeholder that is not a number or has no argument) is refused instead of
// failing.
namespace LanguageFormat {

// The formatted text, or none when `text` cannot be formatted with `args`.
std::optional<std::string> TryFormat(std::string_view text, std::span<const std::string> args);

// The text of one argument: texts as they are, bool as "True"/"False", numbers in the
// invariant form (floats to 7 and doubles to 15 significant digits).
template <class T> std::string Argument(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<std::underlying_type_t<T>>(value));
        } else {
            return std::to_string(value);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        const int digits = std::is_same_v<T, float> ? 7 : 15;
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
        return std::string(buffer, result.ptr);
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else {
        static_assert(std::is_convertible_v<const T&, std::string_view>, "no text form for this argument");
        return std::string(std::string_view(value));
    }
}

} // namespace LanguageFormat
