#include "ExternalShared/collections/IndexRange.h"

#include <algorithm>

namespace {
bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }
} // namespace

bool IndexRange::Contains(int index) const { return Between(index, StartIndex, EndIndex); }

bool IndexRange::Contains(const IndexRange& other) const {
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
    if (kmax <= s) {
        s += delta;
        e += delta;
    } else if (Between(kmin, s, e)) {
        if (kmin == s) s += delta;
        e += delta;
    } else if (Between(kmax, s, e)) {
        s += delta;
        e += delta;
    } else if (Between(s, kmin, kmax) && Between(e, kmin, kmax)) {
        s += delta;
        e += delta;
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
