#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/StateAnimator.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/player/PlayerForms.h"

#include <span>

namespace Quabb {

class PlayerAnimatorController;

// The model of one form under the character: it shrinks away in 0.2 s when the character
// leaves this form and appears at full size, after 0.2 s, when the character takes it. An
// appearing model hands its animator to the character's animator controller.
class AnimFormChangeListener
    : public CallbackManagement::CallbackBehaviour<AnimFormChangeListener, BaseBehaviour>,
      public IOnPlayerFormChangedListener {
public:
    static constexpr float FormChangeDuration = 0.2f;
    static constexpr int MID_FORM_CHANGE = 0;
    static constexpr int MID_ON_FORM_CHANGE_FINISHED = 1;

    // Set in the template: the form whose model this is.
    PlayerForms Form = PlayerForms::Humanoid;
    CallbackManagement::JobCancellationToken FormChangeToken;

    AnimFormChangeListener() = default;
    AnimFormChangeListener(const AnimFormChangeListener&) = default;

    void OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation) override;
    void FormChange(float progress);
    void OnFormChangeFinished();
    // Called by the form's clip events; passed on to the character's animator controller.
    void OnRunEvent();
    void OnJumpEvent();
    // The model's animation left its running loop: the running sound ends with it.
    void OnRunLeft();
    int ScaleDirection() const { return scaleDirection; }

    static std::span<const CallbackManagement::CallbackMethod<AnimFormChangeListener>> CallbackMethods();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroyPartial() override;

private:
    Engine::FreshOnCopy<Engine::Ref<PlayerAnimatorController>> animC;
    Engine::FreshOnCopy<Engine::Ref<Engine::StateAnimator>> anim;
    Engine::FreshOnCopy<int, -1> scaleDirection;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 0, 0, 0>> zeroVector;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> oneVector;
    Engine::FreshOnCopy<bool> shown;
};

} // namespace Quabb
