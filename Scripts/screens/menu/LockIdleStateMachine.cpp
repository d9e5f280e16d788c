/*
 * Feeds the lock animator's IdleIndex parameter and reports the finished unlock to the button
 * found through the animator's owner.
 */
#include "Scripts/screens/menu/LockIdleStateMachine.h"

#include "Engine/core/Random.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/StateAnimator.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"

namespace Quabb {

int LockIdleStateMachine::IdleHash() {
    // The id is looked up on the first call and kept for later ones.
    static const int hash = Engine::StateAnimator::ParameterId("IdleIndex");
    return hash;
}

void LockIdleStateMachine::OnStateExit(Engine::StateAnimator& animator) {
    animator.SetInteger(IdleHash(), Engine::Random::Range(0, 3));
}

void LockIdleStateMachine::OnStateMachineExit(Engine::StateAnimator& animator) {
    if (auto* button = animator.Owner().GetComponentInParent<MapSelectorButtonBase>())
        button->OnUnlockAnimationFinished();
}

} // namespace Quabb
