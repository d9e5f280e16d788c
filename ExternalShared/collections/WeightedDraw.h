#pragma once

#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"

#include <climits>
#include <cstdint>
#include <type_traits>

namespace Vexo::Elements {

// Weighted draw over `count` weights read through weightAt(i): r in [0, total), then the
// walk subtracts the weights passed over. An element of weight <= 0 is never chosen; a
// total that is not positive chooses nothing (-1) and draws nothing.
template <class WeightAt> int WeightedIndexWithSum(int count, std::int64_t total, WeightAt&& weightAt) {
    if (total <= 0) return -1;
    if (total > INT_MAX)
        throw ArgumentOutOfRangeError("The weights add up to more than an int holds.", "weights");
    std::int64_t r = Engine::Random::Range(0, static_cast<int>(total));
    for (int i = 0; i < count; ++i) {
        if (r < weightAt(i)) return i;
        r -= weightAt(i);
    }
    return -1;
}

template <class WeightAt> int WeightedIndex(int count, WeightAt&& weightAt) {
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += weightAt(i);
    return WeightedIndexWithSum(count, total, weightAt);
}

// Integer sums wrap around instead of overflowing; other numbers add plainly.
template <class N> N WrappingAdd(N a, N b) {
    if constexpr (std::is_integral_v<N> && std::is_signed_v<N>) {
        using U = std::make_unsigned_t<N>;
        return static_cast<N>(static_cast<U>(a) + static_cast<U>(b));
    } else {
        return a + b;
    }
}

} // namespace Vexo::Elements
