/*
 * Turns text into integers and floating values for a handful of thin public functions that differ
 * mainly in the result type. Two templates do the work: each optionally trims the text, takes off
 * one sign by hand, checks what remains and leaves the digits to std::from_chars. A conversion
 * counts only if it consumed the whole text, and the caller's result is written only on success.
 * No state is kept between calls.
 */
#include "Engine/core/NumberParse.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace Engine {

namespace {

// Plain character comparisons keep the answer independent of the C locale, which std::isdigit and
// std::isspace would consult.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Prepare(std::string_view text, ParseStyle style) {
    if (style == ParseStyle::AllowWhitespace) {
        while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
        while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    }
    return text;
}

// Lets an unsigned parse accept "-0" or "-000" while refusing "-5" and "-0x". No digits at all is
// not zero.
bool AllZeros(std::string_view digits) {
    if (digits.empty()) return false;
    for (char c : digits)
        if (c != '0') return false;
    return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& result, ParseStyle style) {
    text = Prepare(text, style);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // std::from_chars would take a second sign, so the body must start with a digit.
    if (text.empty() || !IsDigit(text[0])) return false;
    if constexpr (std::is_unsigned_v<T>) {
        if (negative) {
            if (!AllZeros(text)) return false;
            result = 0;
            return true;
        }
    }
    // Parse the magnitude as unsigned so the most negative value needs no special case.
    std::uint64_t magnitude = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // A pointer short of the end means trailing characters, as in "12a"; the error code covers
    // magnitudes beyond 64 bits.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return false;
    if constexpr (std::is_unsigned_v<T>) {
        if (magnitude > std::numeric_limits<T>::max()) return false;
        result = static_cast<T>(magnitude);
    } else {
        // The negative side reaches one further: for 32 bits the limit is 2147483647, or
        // 2147483648 after a minus. The sum is unsigned, so it cannot overflow even for 64 bits.
        const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
        if (magnitude > limit) return false;
        // Negating while still unsigned wraps instead of overflowing, so magnitude 2147483648
        // becomes -2147483648 once narrowed to 32 bits.
        result = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    }
    return true;
}

// Only ASCII letters of the text are folded, so lowerWord must already be in lower case.
bool EqualsIgnoreCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// Decimal exponent of the first significant digit of a well-formed floating text
// without sign, so an out-of-range result can be told apart: >= 0 overflow, < 0 underflow.
long LeadingExponent(std::string_view body) {
    // Worked values: "123.4" gives 2, "0.001" gives -3 and "12e-400" gives 1 - 400 = -399.
    long leading = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < body.size() && body[i] != 'e' && body[i] != 'E'; ++i) {
        const char c = body[i];
        if (c == '.') {
            afterPoint = true;
        } else if (!seenDigit) {
            if (c != '0') {
                seenDigit = true;
                if (afterPoint) --leading;
            } else if (afterPoint) {
                --leading;
            }
        } else if (!afterPoint) {
            ++leading;
        }
    }
    long exponent = 0;
    if (i < body.size()) {
        ++i;
        bool negativeExponent = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) negativeExponent = body[i++] == '-';
        for (; i < body.size(); ++i) {
            // Digits stop being added once the exponent reaches 100000, so it stays below 1000000
            // and a very long exponent cannot overflow while its sign still decides the outcome.
            if (exponent < 100000) exponent = exponent * 10 + (body[i] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    return leading + exponent;
}

// `text` is digits, a point and an exponent only, without the sign.
template <class T>
bool ConvertDecimal(std::string_view text, bool negative, T& result) {
    T value{};
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value, std::chars_format::general);
    // Malformed shapes end here: "1.2.3" stops at the second point and "1e" before the "e". An
    // out-of-range number still moves the pointer past its whole text, so it goes on to the next
    // test.
    if (parsed.ptr != end) return false;
    if (parsed.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same code and leaves value unset.
        // "1e400" has exponent 400 and is refused, while "1e-400" becomes zero.
        if (LeadingExponent(text) >= 0) return false;
        value = T(0); // too small to represent: zero of its sign
    } else if (parsed.ec != std::errc()) {
        return false;
    }
    // Negating the floating value, not subtracting it from zero, is what makes "-0" come out as
    // negative zero.
    result = negative ? -value : value;
    return true;
}

template <class T>
bool ParseFloating(std::string_view text, T& result, ParseStyle style) {
    text = Prepare(text, style);
    bool negative = false;
    bool signed_ = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        signed_ = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    if (EqualsIgnoreCase(text, "infinity")) {
        result = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    // A signed "nan" skips this branch and is then refused below, because its first character is
    // neither a digit nor a point.
    if (!signed_ && EqualsIgnoreCase(text, "nan")) {
        result = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    // Only digits, the point and an exponent: this keeps out a second sign, "inf", "nan"
    // and hexadecimal, which std::from_chars would otherwise take.
    if (!IsDigit(text[0]) && text[0] != '.') return false;
    for (char c : text)
        if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return false;
    return ConvertDecimal(text, negative, result);
}

} // namespace

bool TryParseInt32(std::string_view text, std::int32_t& result, ParseStyle style) {
    return ParseInteger(text, result, style);
}

bool TryParseInt64(std::string_view text, std::int64_t& result, ParseStyle style) {
    return ParseInteger(text, result, style);
}

bool TryParseUInt64(std::string_view text, std::uint64_t& result, ParseStyle style) {
    return ParseInteger(text, result, style);
}

bool TryParseDouble(std::string_view text, double& result, ParseStyle style) {
    return ParseFloating(text, result, style);
}

bool TryParseFloat(std::string_view text, float& result, ParseStyle style) {
    return ParseFloating(text, result, style);
}

bool TryParseDecimalDouble(std::string_view text, double& result) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Requiring a digit first is enough to keep out a second sign, "inf" and "nan", which
    // from_chars would accept. It also refuses ".5", which TryParseDouble takes.
    if (text.empty() || !IsDigit(text[0])) return false;
    return ConvertDecimal(text, negative, result);
}

} // namespace Engine
