/*
 * Sets, clears and tests single bits of a 64-bit word through one mask, in unsigned form so that
 * the sign bit, 63, is handled like the others.
 */
#include "ExternalShared/collections/text/LongExtension.h"

#include "ExternalShared/collections/text/RandomSetBit.h"

namespace Vexo::Extensions {

namespace {
// The & 63 keeps the shift defined: bit 64 acts as bit 0.
std::uint64_t Mask(int bitIndex) { return std::uint64_t{1} << (static_cast<unsigned>(bitIndex) & 63u); }
} // namespace

std::int64_t LongExtension::AddBit(std::int64_t flags, int bitIndex) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(flags) | Mask(bitIndex));
}

std::int64_t LongExtension::RemoveBit(std::int64_t flags, int bitIndex) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(flags) & ~Mask(bitIndex));
}

bool LongExtension::HasBit(std::int64_t flags, int bitIndex) {
    return (static_cast<std::uint64_t>(flags) & Mask(bitIndex)) != 0;
}

int LongExtension::RandomBit(std::int64_t bits) { return RandomSetBit(static_cast<std::uint64_t>(bits), 64); }

} // namespace Vexo::Extensions
