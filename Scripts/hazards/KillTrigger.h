#pragma once

#include "Engine/physics/ContactListener2D.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "Scripts/platforms/PlatformTypes.h"

namespace Engine {
class Shape2D;
}

namespace Quabb {

class PlayerController;

// The character whose collider `collider` is, or none.
PlayerController* CharacterOf(const Engine::Shape2D& collider);

// A volume that kills a character entering it unless its form may stand on `PlatformType`
// (mines and the like).
class KillTrigger : public BaseBehaviour, public Engine::ContactListener2D {
public:
    PlatformTypes PlatformType = PlatformTypes::None;

    void TriggerEntered(Engine::Shape2D& own, Engine::Shape2D& other) override;
};

} // namespace Quabb
