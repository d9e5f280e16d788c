#pragma once

#include <cstdint>

namespace Vexo::Extensions {

// Bit helpers on 64-bit flag words; bit numbers are taken modulo 64.
class LongExtension {
public:
    static std::int64_t AddBit(std::int64_t flags, int bitIndex);
    static std::int64_t RemoveBit(std::int64_t flags, int bitIndex);
    static bool HasBit(std::int64_t flags, int bitIndex);
    // Index of a set bit chosen with the engine's shared generator; -1 when bits is 0.
    static int RandomBit(std::int64_t bits);
};

} // namespace Vexo::Extensions
