#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ClipAnimation.h"
#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"

// A pooled effect that returns itself once its animation has played, plus MinDelay seconds of
// game time.
class AnimationPoolBehaviour : public BaseBehaviourPoolable {
public:
    float MinDelay = 0.0f;

    AnimationPoolBehaviour() = default;
    AnimationPoolBehaviour(const AnimationPoolBehaviour&) = default;

    // The first animation component on the object or below it, looked up again once destroyed.
    Engine::ClipAnimation* Animations();
    // The default clip's length (measured once there is an animation) + MinDelay.
    float MaxDuration();

    // Schedules the return, then plays the animation from the start.
    void Reset() override;

private:
    Engine::FreshOnCopy<Engine::Ref<Engine::ClipAnimation>> animations;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, -1>> maxDuration;
};
