#pragma once

#include <cstdint>

namespace Quabb {

// The kinds of platform; the value indexes the collision matrix.
enum class PlatformTypes : std::int32_t {
    None = 0,
    Standard = 1,
    Water = 2,
    Ventillator = 3,
    Ice = 4,
    Minefield = 5,
    Web = 6,
    Turretfield = 7,
    Wall = 8,
    ElectricField = 9,
    GasField = 10,
};

inline constexpr int PlatformTypeCount = 11;

} // namespace Quabb
