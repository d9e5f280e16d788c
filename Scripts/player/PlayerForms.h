#pragma once

#include <cstdint>

namespace Quabb {

// The character's forms; the value is also the bit of the form in a collision-matrix mask.
// `None` is the form of a dead character and never stands on a platform.
enum class PlayerForms : std::int32_t {
    None = 0,
    Humanoid = 1,
    Balloon = 2,
    Spiked = 3,
    Fish = 4,
    Skate = 5,
    Spider = 6,
    Mole = 7,
    Bulletproof = 8,
    GasMask = 9,
    LightningRod = 10,
};

inline constexpr int PlayerFormCount = 11;

} // namespace Quabb
