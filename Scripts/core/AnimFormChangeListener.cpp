/*
 * Shows or hides the model of one player form when the character changes form, running its scale
 * up or down by a timed callback. The form event decides whether this model comes, goes or is not
 * concerned. scaleDirection keeps that choice until OnFormChangeFinished turns it into a final
 * scale and active state. Run and jump events of the model are passed on to the controller found
 * among its parents.
 */
#include "Scripts/core/AnimFormChangeListener.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/core/EventQueue.h"
#include "Scripts/core/PlayerAnimatorController.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<AnimFormChangeListener>> AnimFormChangeListener::CallbackMethods() {
    // The MID_ constants used when scheduling stand for these two methods, so table and constants
    // have to change together.
    static const std::array<CallbackMethod<AnimFormChangeListener>, 2> methods = {
        CallbackMethod<AnimFormChangeListener>(&AnimFormChangeListener::FormChange,
                                               &AnimFormChangeListener::FormChangeToken),
        CallbackMethod<AnimFormChangeListener>(&AnimFormChangeListener::OnFormChangeFinished)};
    return methods;
}

void AnimFormChangeListener::VexoAwake() {
    CallbackBehaviour::VexoAwake();
    anim = cachedGameObject().GetComponent<Engine::StateAnimator>();
    // Listening and hiding at wake-up, not at the first frame: a character spawned in the frame
    // it was made must keep the form it was given.
    EventQueue::OnPlayerFormChangedListeners().Add(this);
    cachedGameObject().SetActive(false);
}

// Listening lasts from wake-up to destruction, not from enable to disable: a hidden model is
// inactive and must still hear that its form is wanted.
void AnimFormChangeListener::OnDestroyPartial() { EventQueue::OnPlayerFormChangedListeners().Remove(this); }

// Walks up from the direct parent to the nearest controller and remembers it. A failed search is
// not remembered, so a later call tries again.
PlayerAnimatorController* AnimFormChangeListener::Controller() {
    if (PlayerAnimatorController* controller = animC.Get()) return controller;
    for (Engine::Transform* parent = cachedTransform().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        if (auto* controller = parent->Owner().GetComponent<PlayerAnimatorController>()) {
            animC = controller;
            return controller;
        }
    }
    return nullptr;
}

void AnimFormChangeListener::OnRunEvent() {
    if (PlayerAnimatorController* controller = Controller()) controller->OnRunEvent();
}

void AnimFormChangeListener::OnJumpEvent() {
    if (PlayerAnimatorController* controller = Controller()) controller->OnJumpEvent();
}

void AnimFormChangeListener::OnRunLeft() {
    if (PlayerAnimatorController* controller = Controller()) controller->StopRunSound();
}

void AnimFormChangeListener::OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm,
                                                 bool needAnimation) {
    if (previousForm == newForm) return;
    // A change that arrives during a running animation ends the old one at its final state. This
    // has to happen before scaleDirection is overwritten: a model scaling up at 0.4 is first set
    // to full size, and then starts on the new change.
    if (FormChangeToken.IsRunning()) {
        FormChangeToken.Cancel();
        OnFormChangeFinished();
    }
    if (newForm == PlayerForms::None) {
        cachedGameObject().SetActive(false);
        return;
    }
    // The old form's model is scaled down whatever needAnimation says; the flag counts for the new
    // form alone.
    if (previousForm == Form) {
        scaleDirection = -1;
        FormChangeToken = CallbackManager::PeriodicCallbackInverse(
            this, MID_FORM_CHANGE, MID_ON_FORM_CHANGE_FINISHED, FormChangeDuration, /*unscaled*/ false);
    } else if (newForm == Form) {
        scaleDirection = 1;
        if (!needAnimation) {
            OnFormChangeFinished();
        } else {
            FormChangeToken = CallbackManager::PeriodicCallback(
                this, MID_FORM_CHANGE, MID_ON_FORM_CHANGE_FINISHED, FormChangeDuration, /*unscaled*/ false);
        }
    }
}

void AnimFormChangeListener::FormChange(float progress) {
    // Progress 0 is no size and 1 is full size, so going away needs the inverse callback.
    cachedTransform().SetLocalScale(Engine::Vector3::LerpUnbounded(zeroVector, oneVector, progress));
}

void AnimFormChangeListener::OnFormChangeFinished() {
    // Sets the exact end value, since the last progress step need not land on it. A direction of
    // zero changes nothing.
    if (scaleDirection < 0) {
        cachedTransform().SetLocalScale(zeroVector);
        cachedGameObject().SetActive(false);
    } else if (scaleDirection > 0) {
        cachedTransform().SetLocalScale(oneVector);
        cachedGameObject().SetActive(true);
        Engine::StateAnimator* animator = anim.Get();
        // A model shown again starts from its first state, as a fresh one would.
        if (animator != nullptr && animator->CurrentState() >= 0) animator->Play("Air");
        if (PlayerAnimatorController* controller = Controller()) controller->OnAnimatorEnabled(animator);
    }
}

} // namespace Quabb
