/*
 * Keeps a figure posing, jumping and dressed while it is enabled. Its idle routine picks a pose
 * number again and again, and two event listeners pass on the jump progress and the accessory
 * index. The poses themselves are the animator states that BuildMenuFigure adds.
 */
#include "Scripts/screens/menu/MenuSelectorPlayer.h"

#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/render/StateAnimator.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerAnimatorController.h"

namespace Quabb {

int MenuSelectorPlayer::IdleAnimHash() {
    static const int hash = Engine::StateAnimator::ParameterId("IdleAnim");
    return hash;
}

MenuSelectorPlayer::MenuSelectorPlayer() : jumpTimeHash(PlayerAnimatorController::JumpTimeHash()) {}

void MenuSelectorPlayer::RemapReferences(const Engine::CloneMap& map) {
    Engine::Behaviour::RemapReferences(map);
    AnimatorComponent = map.Remap(AnimatorComponent);
    RemapAccessories(Accessories, map);
}

void MenuSelectorPlayer::OnEnable() {
    routine_ = StartRoutine(Idle());
    EventQueue::OnPlayerJumpTimeChangedListeners().Add(this);
    EventQueue::AccessoriesIndexListeners().Add(this);
    // The listener is told of changes; the index that is already set has to be applied here by
    // hand.
    OnAccessoriesIndexChanged(QuabbDataController::AccessoriesIndex());
}

void MenuSelectorPlayer::OnDisable() {
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    EventQueue::OnPlayerJumpTimeChangedListeners().Remove(this);
    EventQueue::AccessoriesIndexListeners().Remove(this);
}

Engine::Routine MenuSelectorPlayer::Idle() {
    for (;;) {
        // The idle states are numbered 0 to 5; drawing the one already playing lets it loop on,
        // since no idle state has a transition to itself.
        if (Engine::StateAnimator* animator = AnimatorComponent.Get())
            animator->SetInteger(IdleAnimHash(), Engine::Random::Range(0, 6));
        // Game time: the idle stands still with the game.
        for (float waited = 0.0f; waited < kIdleWait; waited += Engine::Time::DeltaTime())
            co_await Engine::NextFrame{};
    }
}

void MenuSelectorPlayer::OnPlayerJumpTimeChanged(float percentile) {
    // Above -0.5 the figure enters its jump, below it returns to idle.
    if (Engine::StateAnimator* animator = AnimatorComponent.Get())
        animator->SetFloatParameter(jumpTimeHash, percentile);
}

void MenuSelectorPlayer::OnAccessoriesIndexChanged(int to) { ShowAccessory(Accessories, to); }

} // namespace Quabb
