#pragma once

#include "Engine/objects/Behaviour.h"
#include "Scripts/platforms/PlatformTypes.h"

namespace Quabb {

class PlayerController;

// The kind of the next platform the character will stand on after platform `index` (walls are
// jumped over); None past the end of the map.
PlatformTypes NextStandingKind(int index);
// Whether a wall still standing lies between the character and the next platform it lands on.
bool WholeWallAhead(const PlayerController& player);
// While the character is airborne, alive and taking input, chooses the first form the next
// platform allows (the wall's, while a whole wall is still ahead), as a player pressing the
// action bar would.
void PickFormForNextPlatform(const PlayerController& player);

// Until the action bar exists, the digit keys choose the forms: 1 to 9 the forms Humanoid to
// GasMask, 0 LightningRod. A run without a window has no keys: with AutoPick it chooses for
// itself. Part of the game scene the launcher builds.
class KeyboardForms : public Engine::Behaviour {
public:
    static inline bool AutoPick = false;

protected:
    void Update() override;
};

} // namespace Quabb
