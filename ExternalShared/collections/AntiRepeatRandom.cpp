/*
 * Draws without repeats by a Fisher-Yates shuffle done one step per call: slots before index are
 * already drawn in this cycle, the rest still wait.
 */
#include "ExternalShared/collections/AntiRepeatRandom.h"

#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"

#include <cstdint>
#include <utility>

AntiRepeatRandom::AntiRepeatRandom(int seed, int offset) {
    // The values wrap like 32-bit integers rather than overflow near the top of the range.
    for (int i = 0; i < seed; ++i)
        values.push_back(
            static_cast<int>(static_cast<std::uint32_t>(offset) + static_cast<std::uint32_t>(i)));
}

int AntiRepeatRandom::Next() {
    const int count = static_cast<int>(values.size());
    if (count == 0) throw Vexo::ArgumentError("The bag holds no value to draw.", "seed");
    const int j = Engine::Random::Range(index, count);
    const int result = values[static_cast<std::size_t>(j)];
    // With values 5, 6, 7, index 0 and j 2, the draw returns 7 and leaves 7, 6, 5.
    std::swap(values[static_cast<std::size_t>(index)], values[static_cast<std::size_t>(j)]);
    if (++index >= count) index = 0;
    return result;
}
