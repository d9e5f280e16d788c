/*
 * Holds the jump time and speed multiplier of the character's animation and writes them to
 * whichever form model's animator is live, and plays sounds chosen by the current form. Init
 * supplies the player, and a model that appears later passes in its animator through
 * OnAnimatorEnabled, which applies the kept values again. A speed ramp is a timed job whose steps
 * go through the plain SetAnimationSpeedMult. The last running sound's handle is kept so that a
 * landing or a stop can end it.
 */
#include "Scripts/player/PlayerAnimatorController.h"

#include "Engine/objects/Transform.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerController.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

// In the order of the MID_ constants: 0 steps the ramp, 1 ends it.
std::span<const CallbackMethod<PlayerAnimatorController>> PlayerAnimatorController::CallbackMethods() {
    static const std::array<CallbackMethod<PlayerAnimatorController>, 2> methods = {
        CallbackMethod<PlayerAnimatorController>(&PlayerAnimatorController::RampStep,
                                                 &PlayerAnimatorController::CBSetAnimationSpeedMultToken),
        CallbackMethod<PlayerAnimatorController>(&PlayerAnimatorController::RampFinished)};
    return methods;
}

// Null means the form has no running sound, and OnRunEvent then plays nothing. Balloon is such a
// form, although it has a landing sound.
const char* PlayerAnimatorController::RunSoundOf(PlayerForms form) {
    switch (form) {
    case PlayerForms::Humanoid:
        return "Assets/SFX/quabb_footstep01.wav";
    case PlayerForms::Fish:
        return "Assets/SFX/fish_loop.wav";
    case PlayerForms::Skate:
        return "Assets/SFX/skate_loop.wav";
    case PlayerForms::Spider:
        return "Assets/SFX/spider_loop.wav";
    case PlayerForms::Mole:
        return "Assets/SFX/mole_loop.wav";
    case PlayerForms::Bulletproof:
        return "Assets/SFX/tank_loop.wav";
    case PlayerForms::GasMask:
        return "Assets/SFX/gas_loop.wav";
    case PlayerForms::LightningRod:
        return "Assets/SFX/electric_loop.wav";
    default:
        return nullptr;
    }
}

// Humanoid is not listed, so it gets null and lands without a sound of its own.
const char* PlayerAnimatorController::LandingSoundOf(PlayerForms form) {
    switch (form) {
    case PlayerForms::Balloon:
        return "Assets/SFX/balloon_jump.wav";
    case PlayerForms::Fish:
        return "Assets/SFX/fish_jump.wav";
    case PlayerForms::Skate:
        return "Assets/SFX/skate_jump.wav";
    case PlayerForms::Spider:
        return "Assets/SFX/spider_jump.wav";
    case PlayerForms::Mole:
        return "Assets/SFX/mole_jump.wav";
    case PlayerForms::Bulletproof:
        return "Assets/SFX/tank_jump.wav";
    case PlayerForms::GasMask:
        return "Assets/SFX/gas_jump.wav";
    case PlayerForms::LightningRod:
        return "Assets/SFX/electric_jump.wav";
    default:
        return nullptr;
    }
}

// The id is looked up on the first call and kept for later ones, as in the two methods below.
int PlayerAnimatorController::AnimationSpeedMultHash() {
    static const int id = Engine::StateAnimator::ParameterId("AnimationSpeedMult");
    return id;
}
int PlayerAnimatorController::JumpTimeHash() {
    static const int id = Engine::StateAnimator::ParameterId("JumpTime");
    return id;
}
int PlayerAnimatorController::IdleAnimHash() {
    static const int id = Engine::StateAnimator::ParameterId("IdleAnim");
    return id;
}

void PlayerAnimatorController::Init(PlayerController* pc) {
    anim = cachedGameObject().GetComponentInChildren<Engine::StateAnimator>(false);
    playerC = pc;
    animSpeed = 1.0f;
}

// Callers store their value in a field before asking for the animator, so a write skipped here is
// made up for in OnAnimatorEnabled.
Engine::StateAnimator* PlayerAnimatorController::LiveAnimator() const {
    Engine::StateAnimator* animator = anim.Get();
    if (animator == nullptr || !animator->IsActiveAndEnabled()) return nullptr;
    return animator;
}

void PlayerAnimatorController::OnAnimatorEnabled(Engine::StateAnimator* animator) {
    // The new animator must be in place first, because both calls below write to anim.
    anim = animator;
    OnPlayerJumpTimeChanged(jumpTime);
    SetAnimationSpeedMult(animSpeed);
}

void PlayerAnimatorController::OnEnable() {
    CallbackBehaviour::OnEnable();
    EventQueue::OnPlayerJumpTimeChangedListeners().Add(this);
}

void PlayerAnimatorController::OnDisablePartial() {
    // A ramp under way is stopped here, so it does not go on changing the speed of a disabled
    // controller.
    CBSetAnimationSpeedMultToken.Cancel();
    EventQueue::OnPlayerJumpTimeChangedListeners().Remove(this);
}

void PlayerAnimatorController::OnPlayerJumpTimeChanged(float percentile) {
    // Values from 0 to 1 are the progress of a jump; the player sends -1 on landing.
    jumpTime = percentile;
    if (Engine::StateAnimator* animator = LiveAnimator())
        animator->SetFloatParameter(JumpTimeHash(), percentile);
}

void PlayerAnimatorController::SetAnimationSpeedMult(float value) {
    animSpeed = value;
    Engine::StateAnimator* animator = anim.Get();
    // Switching on comes before the write, because LiveAnimator rejects a disabled animator and
    // the value would be lost. A value of 0 meets both this test and the last one: the animator is
    // enabled, receives 0 and is then disabled.
    if (value >= 0.0f) {
        animatorEnabled = true;
        if (animator != nullptr) animator->SetEnabled(true);
    }
    if ((animator = LiveAnimator()) != nullptr) {
        animator->SetFloatParameter(AnimationSpeedMultHash(), value);
        animator->SetSpeed(value);
    }
    // Switching off comes last, after the parameter and speed have been written.
    if (value <= 0.0f) {
        animatorEnabled = false;
        if (animator != nullptr) animator->SetEnabled(false);
    }
}

void PlayerAnimatorController::SetAnimationSpeedMult(float start, float end, float duration,
                                                     CallbackManagement::ICallbackReceiver* receiver,
                                                     int finishMethodID) {
    // The job's steps read these fields, so they are set before it starts. The receiver is kept as
    // a plain pointer and must live until the ramp ends.
    speedMultStart = start;
    speedMultEnd = end;
    speedMultEndReceiver = receiver;
    speedMultFinishMethodID = finishMethodID;
    CBSetAnimationSpeedMultToken = CallbackManager::PeriodicCallback(this, MID_CBSET_ANIMATION_SPEED_MULT,
                                                                     MID_ON_SET_ANIMATION_SPEED_MULT_FINISH,
                                                                     duration, /*unscaled*/ false);
}

// Linear: from 1 to 0, progress 0.25 gives 0.75, and progress 1 gives 0, which also disables the
// animator.
void PlayerAnimatorController::RampStep(float progress) {
    SetAnimationSpeedMult(speedMultStart + (speedMultEnd - speedMultStart) * progress);
}

void PlayerAnimatorController::RampFinished() {
    if (speedMultEndReceiver != nullptr) speedMultEndReceiver->OnCallback(speedMultFinishMethodID, 1.0f);
}

void PlayerAnimatorController::OnRunEvent() {
    if (playerC == nullptr) return;
    // The form is read when the clip event arrives, so the sound follows the form of that moment.
    const char* sound = RunSoundOf(playerC->currentPlayerForm);
    if (sound == nullptr) return;
    // StopRunSound acts on this handle, which means the sound started last.
    currentRunSound = AudioManager::PlaySound(sound, playerC->cachedTransform().Position());
}

void PlayerAnimatorController::StopRunSound() { AudioSourceCompExtension::Stop(currentRunSound); }

void PlayerAnimatorController::OnJumpEvent() {
    // Done before the player and form checks, so the running sound ends even when no landing sound
    // follows.
    StopRunSound();
    if (playerC == nullptr) return;
    if (const char* sound = LandingSoundOf(playerC->currentPlayerForm))
        AudioManager::PlaySound(sound, playerC->cachedTransform().Position());
}

} // namespace Quabb
