#pragma once

#include <cstdint>

namespace Engine {

// Which pairs of the 32 layers touch each other; every pair does until told otherwise. The
// matrix stays symmetric: ignoring (a, b) also ignores (b, a).
class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() { Reset(); }

    // Layers outside 0..31 are refused with a log error.
    void SetIgnore(int a, int b, bool ignore);
    // False for layers outside 0..31 (nothing is ignored there).
    bool Ignores(int a, int b) const;
    // Bit i set when `layer` touches layer i; 0 for a layer outside 0..31.
    uint32_t CollisionMask(int layer) const;
    // Sets the row of `layer` and mirrors it into the columns of the other layers.
    void SetCollisionMask(int layer, uint32_t mask);
    void Reset();

    static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayers; }

private:
    uint32_t rows_[kLayers];
};

} // namespace Engine
