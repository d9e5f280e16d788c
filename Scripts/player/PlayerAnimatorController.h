#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/StateAnimator.h"
#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/player/PlayerForms.h"

#include <span>

namespace Quabb {

class PlayerController;

// Drives the form models' animation parameters ("JumpTime", "AnimationSpeedMult") and the
// running and landing sounds of the current form. The values are kept, so a form model that
// appears later starts in the same pose and speed.
class PlayerAnimatorController
    : public CallbackManagement::CallbackBehaviour<PlayerAnimatorController, BaseBehaviour>,
      public IOnPlayerJumpTimeChangedListener {
public:
    static constexpr int MID_CBSET_ANIMATION_SPEED_MULT = 0;
    static constexpr int MID_ON_SET_ANIMATION_SPEED_MULT_FINISH = 1;

    CallbackManagement::JobCancellationToken CBSetAnimationSpeedMultToken;

    void Init(PlayerController* pc);
    float JumpTime() const { return jumpTime; }
    float AnimSpeed() const { return animSpeed; }
    // False while a multiplier of 0 or less holds the pose frozen.
    bool AnimatorEnabled() const { return animatorEnabled; }

    void OnPlayerJumpTimeChanged(float percentile) override;
    void SetAnimationSpeedMult(float value);
    // Ramps the multiplier from start to end over duration seconds of scaled time, then tells
    // the receiver (when given) finishMethodID.
    void SetAnimationSpeedMult(float start, float end, float duration,
                               CallbackManagement::ICallbackReceiver* receiver, int finishMethodID);
    // Plays the form's running sound and keeps it.
    void OnRunEvent();
    // Stops the running sound and plays the form's landing sound.
    void OnJumpEvent();
    void StopRunSound();
    void SetFlyingState() { OnPlayerJumpTimeChanged(0.25f); }
    // A form model has appeared: it takes the kept jump value and speed.
    void OnAnimatorEnabled(Engine::StateAnimator* animator);
    Engine::StateAnimator* Animator() const { return anim.Get(); }
    static int AnimationSpeedMultHash();
    static int JumpTimeHash();
    static int IdleAnimHash();
    const AudioPlayHandle& CurrentRunSound() const { return currentRunSound; }

    static const char* RunSoundOf(PlayerForms form);
    static const char* LandingSoundOf(PlayerForms form);

    static std::span<const CallbackManagement::CallbackMethod<PlayerAnimatorController>> CallbackMethods();

protected:
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    void RampStep(float progress);
    void RampFinished();

    // Whether the animator is there, switched on and on an active object.
    Engine::StateAnimator* LiveAnimator() const;

    Engine::Ref<Engine::StateAnimator> anim;
    PlayerController* playerC = nullptr;
    float animSpeed = 1.0f;
    float jumpTime = -1.0f;
    bool animatorEnabled = true;
    AudioPlayHandle currentRunSound;
    float speedMultStart = 1.0f;
    float speedMultEnd = 1.0f;
    CallbackManagement::ICallbackReceiver* speedMultEndReceiver = nullptr;
    int speedMultFinishMethodID = 0;
};

} // namespace Quabb
