/*
 * Holds one 32-bit row per layer, a set bit meaning the pair touches, and writes every pair change
 * to both rows so a query needs to read just one.
 */
#include "Engine/physics/LayerMatrix.h"

#include "Engine/core/Log.h"

#include <string>

namespace Engine {

void LayerMatrix::SetIgnore(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Layer pair out of range 0..31: " + std::to_string(a) + ", " + std::to_string(b));
        return;
    }
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    if (ignore) {
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    } else {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    }
}

bool LayerMatrix::Ignores(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (rows_[a] & (1u << b)) == 0;
}

uint32_t LayerMatrix::CollisionMask(int layer) const { return ValidLayer(layer) ? rows_[layer] : 0u; }

void LayerMatrix::SetCollisionMask(int layer, uint32_t mask) {
    if (!ValidLayer(layer)) {
        Log::Error("Layer out of range 0..31: " + std::to_string(layer));
        return;
    }
    // Going through SetIgnore updates the other rows too: mask 0x1 for layer 2 sets bit 2 in row 0
    // and clears it in rows 1 to 31.
    for (int other = 0; other < kLayers; ++other)
        SetIgnore(layer, other, (mask & (1u << other)) == 0);
}

void LayerMatrix::Reset() {
    for (uint32_t& row : rows_)
        row = 0xFFFFFFFFu;
}

} // namespace Engine
