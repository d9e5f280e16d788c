#pragma once

#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"

// What a pooled effect needs of an animation component: the length of its default clip and
// playback from the start. The engine's animation component answers it.
class IPoolAnimation {
public:
    virtual ~IPoolAnimation() = default;
    // Seconds; 0 without a clip.
    virtual float DefaultClipLength() const = 0;
    virtual void Stop() = 0;
    virtual void Rewind() = 0;
    virtual void Play() = 0;
};

// A pooled effect that returns itself once its animation has played, plus MinDelay seconds of
// game time.
class AnimationPoolBehaviour : public BaseBehaviourPoolable {
public:
    float MinDelay = 0.0f;

    AnimationPoolBehaviour() = default;
    AnimationPoolBehaviour(const AnimationPoolBehaviour& other)
        : BaseBehaviourPoolable(other), MinDelay(other.MinDelay) {}

    // The first animation component on the object or below it, looked up again once destroyed.
    IPoolAnimation* Animations();
    // The clip length (measured once there is an animation) + MinDelay.
    float MaxDuration();

    // Schedules the return, then plays the animation from the start.
    void Reset() override;

private:
    Engine::Ref<IPoolAnimation> animations;
    float maxDuration = -1.0f;
};
