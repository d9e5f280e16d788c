#pragma once

#include "Engine/objects/Behaviour.h"

namespace Quabb {

// Until the action bar exists, the digit keys choose the forms: 1 to 9 the forms Humanoid to
// GasMask, 0 LightningRod. Part of the game scene the launcher builds.
class KeyboardForms : public Engine::Behaviour {
protected:
    void Update() override;
};

} // namespace Quabb
