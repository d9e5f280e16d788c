/*
 * Waits on a clip player from a routine and poses an object at one point of a clip. WhilePlaying
 * queues a clip and hands over to Wait, and SampleEnd is SampleAt with a normalized time of 1.
 */
#include "ExternalShared/ui/effects/AnimationExtension.h"

namespace AnimationExtension {

Engine::Routine Wait(Engine::Ref<Engine::ClipAnimation> animation) {
    co_await Engine::NextFrame{};
    // A player destroyed while waited on plays nothing any more.
    while (animation && animation->IsPlaying()) co_await Engine::NextFrame{};
}

Engine::Routine WhilePlaying(Engine::Ref<Engine::ClipAnimation> animation, std::string animationName) {
    if (animation) animation->PlayQueued(animationName);
    co_await Wait(animation);
}

bool SampleEnd(Engine::ClipAnimation& animation, std::string_view animationName) {
    return SampleAt(animation, animationName, 1.0f);
}

bool SampleAt(Engine::ClipAnimation& animation, std::string_view animationName, float normalizedTime) {
    Engine::ClipState* state = animation.State(animationName);
    if (state == nullptr) return false;
    animation.Stop();
    animation.Play(animationName);
    state->SetEnabled(true);
    state->SetNormalizedTime(normalizedTime);
    animation.Sample();
    // The state was enabled only for Sample to apply it; left enabled, the clip could run on from
    // this point.
    state->SetEnabled(false);
    return true;
}

} // namespace AnimationExtension
