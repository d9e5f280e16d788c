#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>

// Keeps its object turned towards a target: once per frame after the frame's updates (a
// late-update job), or once per physics step (a routine on this component) with FixedUpdate.
// Disabling it stops the turning until it is enabled again.
class LookAt : public CallbackManagement::CallbackBehaviour<LookAt, VexoBehaviour> {
public:
    static constexpr int MID_LOOK_AT_TOWARDS_TRANSFORM = 0;

    LookAt() = default;
    // A clone has no job or routine of its own yet.
    LookAt(const LookAt&) = default;

    // The target to face; none leaves the rotation alone.
    Engine::Ref<Engine::Transform> LookAtTransform;
    // Turn per physics step instead of per frame. Read when the component is enabled.
    bool FixedUpdate = false;
    // The up hint while turning.
    Engine::Vector3 Direction{0.0f, 1.0f, 0.0f};
    CallbackManagement::JobCancellationToken LookAtTowardsTransformToken;

    // Turns now.
    void LookAtTowardsTransform();
    // Any job id turns (or, once destroyed, cancels the job).
    void OnCallback(int methodID, float time) override;
    // Turn, then wait for the next physics step, for ever.
    Engine::Routine InvokeAtFixedUpdate();

    static std::span<const CallbackManagement::CallbackMethod<LookAt>> CallbackMethods();

protected:
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    Engine::FreshOnCopy<Engine::RoutineHandle> routine_;
};
