/*
 * Tests, counts, lists and prints a range of ints whose two ends are both inside, and moves those
 * ends after an edit. Membership takes the ends in either order, but the edit step needs them
 * ascending. Listing counts first, so an uncountable range throws before any value is collected.
 */
#include "ExternalShared/collections/IndexRange.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace {
bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

// Shifts wrap like 32-bit integers instead of overflowing.
void Shift(int& value, int delta) {
    // Unsigned addition wraps, where signed overflow would be undefined: INT_MAX shifted by 1
    // becomes INT_MIN.
    value = static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(delta));
}
} // namespace

int IndexRange::Count() const {
    const long long span = Span();
    if (span > INT_MAX) throw std::overflow_error("The value does not fit its type.");
    return static_cast<int>(span);
}

bool IndexRange::Contains(int index) const { return Between(index, StartIndex, EndIndex); }

bool IndexRange::Contains(const IndexRange& other) const {
    // Both ends suffice because the range has no gaps.
    return Contains(other.StartIndex) && Contains(other.EndIndex);
}

std::vector<int> IndexRange::GetEnumerator() const {
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(Count()));
    for (int value : *this)
        values.push_back(value);
    return values;
}

// The range is ascending here (Offset put it in order).
void IndexRange::ApplyEdit(const IndexRange& k, int delta) {
    const int kmin = std::min(k.StartIndex, k.EndIndex);
    const int kmax = std::max(k.StartIndex, k.EndIndex);
    int& s = StartIndex;
    int& e = EndIndex;
    // A k wholly past the end matches no branch and changes nothing.
    if (kmax <= s) {
        Shift(s, delta);
        Shift(e, delta);
    } else if (Between(kmin, s, e)) {
        // A k starting after s moves only the end: [5, 9] with k [7, 8] and delta 3 becomes [5,
        // 12].
        if (kmin == s) Shift(s, delta);
        Shift(e, delta);
    } else if (Between(kmax, s, e)) {
        Shift(s, delta);
        Shift(e, delta);
    } else if (Between(s, kmin, kmax) && Between(e, kmin, kmax)) {
        Shift(s, delta);
        Shift(e, delta);
    }
}

std::string IndexRange::ToString() const {
    std::string text = "[";
    text += std::to_string(StartIndex);
    text += ", ";
    text += std::to_string(EndIndex);
    text += ']';
    return text;
}
