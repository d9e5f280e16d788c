/*
 * Turns a contact with the trigger into a death check: the character is looked up from the
 * touching collider's owner, and DetectDeadState decides by PlatformType; colliders without a
 * character are ignored.
 */
#include "Scripts/hazards/KillTrigger.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/physics/Shape2D.h"
#include "Scripts/player/PlayerController.h"

namespace Quabb {

PlayerController* CharacterOf(const Engine::Shape2D& collider) {
    return collider.Owner().GetComponentInParent<PlayerController>(true);
}

void KillTrigger::TriggerEntered(Engine::Shape2D&, Engine::Shape2D& other) {
    if (PlayerController* character = CharacterOf(other)) character->DetectDeadState(PlatformType);
}

} // namespace Quabb
