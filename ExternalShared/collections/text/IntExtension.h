#pragma once

#include "ExternalShared/collections/text/NumberText.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vexo::Extensions {

// Bit and flag helpers on 32-bit words (bit numbers are part of stored masks), the cached
// texts "0" to "999", a fast unchecked decimal parser, digit counting and digit writing.
class IntExtension {
public:
    // Bit numbers are taken modulo 32 (bitIndex & 31).
    static int AddBit(int flags, int bitIndex);
    static int RemoveBit(int flags, int bitIndex);
    static bool HasBit(int flags, int bitIndex);
    static int AddFlag(int flags, int flag);
    static int RemoveFlag(int flags, int flag);
    // True when the two share any bit.
    static bool HasFlag(int flags, int flag);

    // Index of a set bit chosen with the engine's shared generator; -1 when bits is 0.
    static int RandomBit(int bits);

    // i + incrementValue, wrapped back by (max - defaultValue) while it is at least max.
    // A wrap that could never get below max (defaultValue >= max) is an ArgumentError.
    static int IncrementCeil(int i, int max, int incrementValue = 1, int defaultValue = 0);

    // The shared cached text for 0..999; its own text for every other number.
    static NumberText ToStringFast(int number);
    // StringExtension::Format(format, n): a composite format cached per (format, n).
    static const std::string& ToStringFast(int n, std::string_view format);

    // Unchecked decimal parse: every byte adds (byte - '0'), in wrapping 32-bit arithmetic; a
    // leading '-' negates. "" and "-" give 0.
    static int ToInt32(std::string_view value);
    static int ToInt32Impl(std::string_view value, int startIndex = 0);

    // Characters of the decimal text, sign included (1 to 11).
    static int GetLength(int i);
    // Digits of a non-negative number (1 to 10); any negative number gives 1.
    static int GetLengthPositive(int i);

    // Writes the decimal text at `index` and returns the index after it. The table is not
    // grown: without room it throws IndexOutOfRangeError and writes nothing.
    static int Fill(int number, std::span<char> table, int index = 0);

    static std::vector<int> ToIntArray(std::span<const std::uint16_t> values);

    // The cache itself: element i is the text of i.
    static const std::array<std::string, 1000>& IntCache();
};

} // namespace Vexo::Extensions
