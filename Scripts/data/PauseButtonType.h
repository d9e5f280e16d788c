#pragma once

#include <cstdint>

namespace Quabb {

// What a pause-panel button does; 3 is not used.
enum class PauseButtonType : std::int32_t {
    Exit = 0,
    Restart = 1,
    Continue = 2,
    Revive = 4,
};

} // namespace Quabb
