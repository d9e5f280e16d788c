#pragma once

#include "Engine/core/Random.h"

#include <bit>
#include <cstdint>

namespace Vexo::Extensions {

// Picks a set bit of the low `width` bits: a target t in [0, width) is drawn, and with the set
// bits ascending the ((max(t, 1) - 1) mod k) + 1-th of the k set bits is returned, which is
// where a cyclic walk counting set bits up to t stops. -1 (and no draw) when none is set.
inline int RandomSetBit(std::uint64_t bits, int width) {
    if (bits == 0) return -1;
    const int target = Engine::Random::Range(0, width);
    const int count = std::popcount(bits);
    int skip = ((target > 1 ? target : 1) - 1) % count;
    for (int p = 0; p < width; ++p) {
        if ((bits >> p) & 1u) {
            if (skip == 0) return p;
            --skip;
        }
    }
    return -1; // not reached: skip < count
}

} // namespace Vexo::Extensions
