/*
 * Works out a scale from the current time on each update callback, without keeping a phase of its
 * own. Awake fixes the two limits, OnEnable starts the job that calls OnUpdate, and
 * OnDisablePartial puts the base scale back.
 */
#include "ExternalShared/ui/effects/Pulse.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>
#include <cmath>

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<Pulse>> Pulse::CallbackMethods() {
    static const std::array<CallbackMethod<Pulse>, 1> methods = {
        CallbackMethod<Pulse>(&Pulse::OnUpdate, &Pulse::OnUpdateToken)};
    return methods;
}

void Pulse::Awake() {
    VexoBehaviour::Awake();
    originalSize = UseReferenceScale ? ReferenceScale : GetTransform().LocalScale();
    minSize = originalSize * SizeLow;
    maxSize = originalSize * SizeHigh;
}

void Pulse::OnEnable() {
    CallbackBehaviour::OnEnable();
    OnUpdateToken.Cancel();
    // The job always runs; Unscaled only chooses the clock of the beat.
    OnUpdateToken = CallbackManager::OnUpdate(this, MID_ON_UPDATE, true);
}

void Pulse::OnDisablePartial() { GetTransform().SetLocalScale(originalSize); }

void Pulse::OnUpdate(float) {
    const float time = Unscaled ? Engine::Time::UnscaledTime() : Engine::Time::TimeSinceStart();
    // The absolute value folds the sine into 0 to 1, so the scale swings from minSize to maxSize
    // and back. With the shared clock as input, objects of equal Speed and clock beat together.
    internalScale = Engine::Vector3::Lerp(minSize, maxSize, std::fabs(std::sin(time * Speed)));
    GetTransform().SetLocalScale(internalScale);
}
