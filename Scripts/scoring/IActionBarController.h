#pragma once

namespace Quabb {

// The feeder of the action bar for one visit of the game scene: it announces which forms the
// bar offers. The game controller picks the story or the endless feeder.
class IActionBarController {
public:
    virtual ~IActionBarController() = default;
    virtual void Initialize() = 0;
    virtual void Release() = 0;
};

} // namespace Quabb
