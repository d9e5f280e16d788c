/*
 * Restarts the animation on every Reset and schedules MID_DESPAWN_UNSAFE with a delay of the clip
 * length plus MinDelay, keeping the result in DespawnUnsafeToken.
 */
#include "ExternalShared/runtime/pools/management/AnimationPoolBehaviour.h"

#include "ExternalShared/runtime/callbacks/CallbackManager.h"

using CallbackManagement::CallbackManager;

Engine::ClipAnimation* AnimationPoolBehaviour::Animations() {
    if (animations.Get() == nullptr) animations = GetComponentInChildren<Engine::ClipAnimation>();
    return animations.Get();
}

float AnimationPoolBehaviour::MaxDuration() {
    // Negative means not yet measured. The stored length excludes MinDelay, which is added on each
    // call: length 1.5 with MinDelay 0.5 gives 2.
    if (maxDuration < 0.0f) {
        if (Engine::ClipAnimation* animation = Animations()) maxDuration = animation->Clip().length;
    }
    // Without an animation nothing was measured: only the delay counts, and a later call measures.
    return (maxDuration < 0.0f ? 0.0f : maxDuration) + MinDelay;
}

void AnimationPoolBehaviour::Reset() {
    DespawnUnsafeToken = CallbackManager::DelayedCallback(this, MID_DESPAWN_UNSAFE, MaxDuration(), false,
                                                          false, CallbackManager::RUNNER_TYPE_UPDATE);
    if (Engine::ClipAnimation* animation = Animations()) {
        // Rewound before Play so a reused object starts from the beginning of its clip.
        animation->Stop();
        animation->Rewind();
        animation->Play();
    }
}
