#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <optional>

namespace Quabb {

class PlayerController;

// The kind of the next platform the character will stand on after platform `index` (walls are
// jumped over); None past the end of the map.
PlatformTypes NextStandingKind(int index);
// Whether a wall still standing lies between the character and the next platform it lands on.
bool WholeWallAhead(const PlayerController& player);
// While the character is airborne, alive and taking input: the first form the next platform
// allows (the wall's, while a whole wall is still ahead), when it is not the current one.
std::optional<PlayerForms> FormForNextPlatform(const PlayerController& player);
// Asks for that form through the action-bar event, as the tests' picking bot does.
void PickFormForNextPlatform(const PlayerController& player);

// A player for runs without a window: while airborne it taps, with a scripted finger through
// the input queue, the action-bar button that shows the form the next platform needs. Part of
// the game scene the launcher builds; it does nothing unless switched on.
class AutoPlayer : public Engine::Behaviour {
public:
    static inline bool Enabled = false;

protected:
    void Update() override;

private:
    bool fingerDown_ = false;
    Engine::Vector2 lastAt_{};
};

} // namespace Quabb
