/*
 * Turns the object towards its target through one of two drivers chosen in OnEnable: a late-update
 * job that arrives in OnCallback, or a routine that loops over physics steps. Both end in
 * LookAtTowardsTransform, so the turning itself is written once.
 */
#include "ExternalShared/runtime/helpers/LookAt.h"

#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<LookAt>> LookAt::CallbackMethods() {
    static const std::array<CallbackMethod<LookAt>, 1> methods = {
        CallbackMethod<LookAt>(&LookAt::LookAtTowardsTransform, &LookAt::LookAtTowardsTransformToken)};
    return methods;
}

void LookAt::OnEnable() {
    CallbackBehaviour::OnEnable();
    if (FixedUpdate) {
        routine_ = StartRoutine(InvokeAtFixedUpdate());
    } else {
        // Cancelling the held token first keeps a repeated enable from leaving two jobs that turn
        // the same object.
        LookAtTowardsTransformToken.Cancel();
        LookAtTowardsTransformToken = CallbackManager::OnLateUpdate(
            this, MID_LOOK_AT_TOWARDS_TRANSFORM, true, false, CallbackManager::RUNNER_TYPE_LATE_UPDATE);
    }
}

void LookAt::OnDisablePartial() {
    // Disabling a behaviour does not stop its routines by itself.
    if (routine_) StopRoutine(routine_);
    // Clearing the handle keeps a second disable from stopping the same routine again.
    routine_ = {};
}

void LookAt::OnCallback(int methodID, float time) {
    (void)methodID;
    (void)time;
    if (callbackDisabled) {
        FreeTokens();
        return;
    }
    LookAtTowardsTransform();
}

void LookAt::LookAtTowardsTransform() {
    Engine::Transform* target = LookAtTransform.Get();
    // The target is resolved on each call, so one that is unset or gone just skips the turn and
    // the driver keeps running.
    if (target == nullptr) return;
    cachedTransform().LookAt(target->Position(), Direction);
}

Engine::Routine LookAt::InvokeAtFixedUpdate() {
    for (;;) {
        // Turning comes before the wait, so the first turn does not have to wait for a physics
        // step.
        LookAtTowardsTransform();
        co_await Engine::NextFixedStep{};
    }
}
