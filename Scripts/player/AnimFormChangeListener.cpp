/*
 * Shows and hides the model of a single form as the character changes form. A form change event
 * sets the direction of scaling and starts a timed job, whose steps set the scale and whose end
 * settles the model as hidden or shown, by the sign of that direction. A change without animation
 * goes straight to that end step. Once shown, the model's animator is handed to the controller
 * found above it, and the clip events received here are forwarded to the same controller.
 */
#include "Scripts/player/AnimFormChangeListener.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerAnimatorController.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

// Listed in the order of the MID_ constants: 0 is the scaling step, 1 the end of the change.
std::span<const CallbackMethod<AnimFormChangeListener>> AnimFormChangeListener::CallbackMethods() {
    static const std::array<CallbackMethod<AnimFormChangeListener>, 2> methods = {
        CallbackMethod<AnimFormChangeListener>(&AnimFormChangeListener::FormChange,
                                               &AnimFormChangeListener::FormChangeToken),
        CallbackMethod<AnimFormChangeListener>(&AnimFormChangeListener::OnFormChangeFinished)};
    return methods;
}

void AnimFormChangeListener::Awake() {
    CallbackBehaviour::Awake();
    animC = Owner().GetComponentInParent<PlayerAnimatorController>(true);
    anim = Owner().GetComponent<Engine::StateAnimator>();
    // Registered once and kept while inactive: an inactive model must still hear its form come.
    // Done on waking, so a form taken before the first frame is not missed.
    EventQueue::OnPlayerFormChangedListeners().Add(this);
}

// Hides the model at the start unless a form change has shown it already; only
// OnFormChangeFinished turns shown to true.
void AnimFormChangeListener::Start() {
    CallbackBehaviour::Start();
    if (!shown) Owner().SetActive(false);
}

void AnimFormChangeListener::OnDestroyPartial() { EventQueue::OnPlayerFormChangedListeners().Remove(this); }

void AnimFormChangeListener::OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm,
                                                 bool needAnimation) {
    if (previousForm == newForm) return;
    // A change still running is finished at once, while scaleDirection still belongs to it. If the
    // form is left 0.1 s after it was taken, the model first becomes active at full size and then
    // starts to shrink.
    if (FormChangeToken.IsRunning()) {
        FormChangeToken.Cancel();
        OnFormChangeFinished();
    }
    // None hides the model at once, without shrinking and whatever form it stands for.
    if (newForm == PlayerForms::None) {
        Owner().SetActive(false);
        shown = false;
        return;
    }
    // Leaving runs the timed shrink even when needAnimation is false; that flag matters only for
    // the form being taken.
    if (previousForm == Form) {
        scaleDirection = -1;
        FormChangeToken = CallbackManager::PeriodicCallbackInverse(
            this, MID_FORM_CHANGE, MID_ON_FORM_CHANGE_FINISHED, FormChangeDuration, false);
    } else if (newForm == Form) {
        scaleDirection = 1;
        if (!needAnimation) {
            OnFormChangeFinished();
        } else {
            FormChangeToken = CallbackManager::PeriodicCallback(
                this, MID_FORM_CHANGE, MID_ON_FORM_CHANGE_FINISHED, FormChangeDuration, false);
        }
    }
}

// All three axes scale alike: progress 0.5 gives half size.
void AnimFormChangeListener::FormChange(float progress) {
    GetTransform().SetLocalScale(Engine::Vector3::Lerp(zeroVector, oneVector, progress));
}

void AnimFormChangeListener::OnFormChangeFinished() {
    if (scaleDirection < 0) {
        GetTransform().SetLocalScale(zeroVector);
        Owner().SetActive(false);
        shown = false;
    } else if (scaleDirection > 0) {
        GetTransform().SetLocalScale(oneVector);
        // Has to come before OnAnimatorEnabled, since the controller writes its values only to an
        // animator that is enabled on an active object.
        Owner().SetActive(true);
        shown = true;
        // A model shown again starts from its first state, as a fresh one would, and takes the
        // kept jump value and speed.
        Engine::StateAnimator* animator = anim.Get();
        if (animator != nullptr && animator->CurrentState() >= 0) animator->Play("Air");
        // The controller repeats its kept values through its usual setters, so a frozen pose also
        // stays frozen on this model.
        if (PlayerAnimatorController* controller = animC.Get()) controller->OnAnimatorEnabled(animator);
    }
}

// Without a controller the clip event is dropped.
void AnimFormChangeListener::OnRunEvent() {
    if (PlayerAnimatorController* controller = animC.Get()) controller->OnRunEvent();
}

void AnimFormChangeListener::OnJumpEvent() {
    if (PlayerAnimatorController* controller = animC.Get()) controller->OnJumpEvent();
}

void AnimFormChangeListener::OnRunLeft() {
    if (PlayerAnimatorController* controller = animC.Get()) controller->StopRunSound();
}

} // namespace Quabb
