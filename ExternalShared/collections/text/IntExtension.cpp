/*
 * Edits bits and flags in 32-bit integers and converts them to and from decimal text. Shifts,
 * negation and sums go through unsigned words, where overflow wraps instead of being undefined.
 * ToStringFast takes small numbers from a table built once and lets Fill write the others into the
 * inline array of a NumberText. Fill and GetLength rest on the same digit count, so the room
 * checked is the room used.
 */
#include "ExternalShared/collections/text/IntExtension.h"

#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/text/RandomSetBit.h"
#include "ExternalShared/collections/text/StringExtension.h"

#include <cstdint>

namespace Vexo::Extensions {

namespace {

// The & 31 keeps the shift below the word width, beyond which it would be undefined: bit 33 acts
// as bit 1 and bit -1 as bit 31.
std::uint32_t Mask(int bitIndex) { return std::uint32_t{1} << (static_cast<unsigned>(bitIndex) & 31u); }

// Digit count of a magnitude, by comparisons only.
int DigitCount(std::uint32_t a) {
    // Nine or ten digits: the quotient is at most 42 here, so one comparison decides.
    if (a >= 100000000u) return 9 + (a / 100000000u > 9u ? 1 : 0);
    int count = 1;
    // Cutting four digits and then two leaves at most two to tell apart: 1234567 gives count 5 and
    // a 123, then count 7 and a 1.
    if (a >= 10000u) {
        count = 5;
        a /= 10000u;
    }
    if (a >= 100u) {
        count += 2;
        a /= 100u;
    }
    if (a > 9u) ++count;
    return count;
}

// Negating as unsigned also covers -2147483648, whose magnitude does not fit an int.
std::uint32_t Magnitude(int i) {
    return i < 0 ? 0u - static_cast<std::uint32_t>(i) : static_cast<std::uint32_t>(i);
}

} // namespace

int IntExtension::AddBit(int flags, int bitIndex) {
    return static_cast<int>(static_cast<std::uint32_t>(flags) | Mask(bitIndex));
}

int IntExtension::RemoveBit(int flags, int bitIndex) {
    return static_cast<int>(static_cast<std::uint32_t>(flags) & ~Mask(bitIndex));
}

bool IntExtension::HasBit(int flags, int bitIndex) {
    return (static_cast<std::uint32_t>(flags) & Mask(bitIndex)) != 0;
}

int IntExtension::AddFlag(int flags, int flag) { return flags | flag; }

int IntExtension::RemoveFlag(int flags, int flag) { return flags & ~flag; }

bool IntExtension::HasFlag(int flags, int flag) { return (flags & flag) != 0; }

int IntExtension::RandomBit(int bits) { return RandomSetBit(static_cast<std::uint32_t>(bits), 32); }

int IntExtension::IncrementCeil(int i, int max, int incrementValue, int defaultValue) {
    // The sum wraps as a 32-bit integer; the wrap-back is done in 64 bits in one step, which
    // gives what repeated subtraction of (max - defaultValue) would.
    std::int64_t r =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(incrementValue));
    // A sum below max returns before defaultValue is looked at, so a bad default is reported only
    // when a wrap is needed.
    if (r < max) return static_cast<int>(r);
    if (defaultValue >= max) {
        throw ArgumentError("IncrementCeil: defaultValue must be below max, or the wrap never ends",
                                "defaultValue");
    }
    const std::int64_t step = static_cast<std::int64_t>(max) - defaultValue;
    // Takes off the fewest steps that bring r below max: with max 10, default 0 and r 25 that is
    // 15 / 10 + 1 = 2 steps, giving 5.
    r -= ((r - max) / step + 1) * step;
    return static_cast<int>(r);
}

const std::array<std::string, 1000>& IntExtension::IntCache() {
    static const std::array<std::string, 1000> cache = [] {
        std::array<std::string, 1000> texts;
        for (int i = 0; i < 1000; ++i)
            texts[i] = std::to_string(i);
        return texts;
    }();
    return cache;
}

NumberText IntExtension::ToStringFast(int number) {
    // The cast turns negatives into large values, so one comparison checks both ends of the range.
    if (static_cast<std::uint32_t>(number) <= 999u) return NumberText(&IntCache()[number]);
    NumberText text;
    text.length_ = static_cast<std::uint8_t>(Fill(number, std::span<char>(text.own_, sizeof text.own_)));
    return text;
}

const std::string& IntExtension::ToStringFast(int n, std::string_view format) {
    return StringExtension::Format(format, n);
}

int IntExtension::ToInt32(std::string_view value) {
    if (value.empty()) return 0;
    // Negated as unsigned because the digits of "-2147483648" already wrap to the smallest int,
    // which has no int negation.
    if (value[0] == '-') return static_cast<int>(0u - static_cast<std::uint32_t>(ToInt32Impl(value, 1)));
    return ToInt32Impl(value, 0);
}

int IntExtension::ToInt32Impl(std::string_view value, int startIndex) {
    std::uint32_t v = 0;
    for (std::size_t i = startIndex > 0 ? static_cast<std::size_t>(startIndex) : 0; i < value.size(); ++i) {
        // A byte that is no digit still counts: "1a" gives 1 * 10 + (97 - 48) = 59.
        v = v * 10u + static_cast<std::uint32_t>(static_cast<int>(static_cast<unsigned char>(value[i])) - 48);
    }
    return static_cast<int>(v);
}

int IntExtension::GetLength(int i) { return DigitCount(Magnitude(i)) + (i < 0 ? 1 : 0); }

int IntExtension::GetLengthPositive(int i) { return i < 0 ? 1 : DigitCount(static_cast<std::uint32_t>(i)); }

int IntExtension::Fill(int number, std::span<char> table, int index) {
    const int length = GetLength(number);
    if (index < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(length) > table.size()) {
        throw IndexOutOfRangeError();
    }
    std::uint32_t magnitude = Magnitude(number);
    if (number < 0) table[index++] = '-';
    const int digits = DigitCount(magnitude);
    // Division yields the lowest digit first, so digits are stored from the right: -42 at index 0
    // puts '2' at 2, '4' at 1 and returns 3.
    for (int p = index + digits - 1; p >= index; --p) {
        table[p] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    }
    return index + digits;
}

std::vector<int> IntExtension::ToIntArray(std::span<const std::uint16_t> values) {
    return std::vector<int>(values.begin(), values.end());
}

} // namespace Vexo::Extensions
