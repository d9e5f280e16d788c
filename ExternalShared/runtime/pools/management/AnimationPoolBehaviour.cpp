#include "ExternalShared/runtime/pools/management/AnimationPoolBehaviour.h"

#include "ExternalShared/runtime/callbacks/CallbackManager.h"

using CallbackManagement::CallbackManager;

IPoolAnimation* AnimationPoolBehaviour::Animations() {
    if (animations.Get() == nullptr) animations = GetComponentInChildren<IPoolAnimation>();
    return animations.Get();
}

float AnimationPoolBehaviour::MaxDuration() {
    if (maxDuration < 0.0f) {
        if (IPoolAnimation* animation = Animations()) maxDuration = animation->DefaultClipLength();
    }
    return (maxDuration < 0.0f ? 0.0f : maxDuration) + MinDelay;
}

void AnimationPoolBehaviour::Reset() {
    DespawnUnsafeToken = CallbackManager::DelayedCallback(this, MID_DESPAWN_UNSAFE, MaxDuration(), false,
                                                          false, CallbackManager::RUNNER_TYPE_UPDATE);
    if (IPoolAnimation* animation = Animations()) {
        animation->Stop();
        animation->Rewind();
        animation->Play();
    }
}
