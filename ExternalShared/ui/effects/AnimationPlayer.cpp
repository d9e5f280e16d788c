/*
 * Advances one clip by hand: Start remembers the default clip's name, and each Update enables its
 * state at full weight, moves its time on and samples it.
 */
#include "ExternalShared/ui/effects/AnimationPlayer.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"

void AnimationPlayer::Start() {
    m_animation = GetComponent<Engine::ClipAnimation>();
    if (m_animation) stateName = m_animation->Clip().name;
}

void AnimationPlayer::Update() {
    Engine::ClipAnimation* animation = m_animation.Get();
    if (animation == nullptr) return;
    Engine::ClipState* state = animation->State(stateName);
    if (state == nullptr) return;
    state->SetEnabled(true);
    state->SetWeight(1.0f);
    state->SetTime(state->Time() + Engine::Time::UnscaledDeltaTime());
    animation->Sample();
    // A clip of no length would subtract nothing for ever; it simply stays at 0.
    if (state->Length() > 0.0f && state->Time() >= state->Length()) {
        // Carries the overshoot into the next loop: a 2 s clip at 2.1 s goes on from 0.1 s.
        state->SetTime(state->Time() - state->Length());
    }
}
