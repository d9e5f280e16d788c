/*
 * Plays a named clip on a cached player together with its sound and particles. CurrentAnimName
 * settles which clip is meant, and state lookups, playback and sampling go through that name.
 * PlayAnimation starts the effects, then picks one of four player calls from its two flags. Speed
 * is stored here as well as on the clip state, because a queued play hands back a state that needs
 * it applied.
 */
#include "ExternalShared/ui/effects/AnimationEntry.h"

#include "Engine/core/Random.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/ui/effects/AnimationExtension.h"

// A filled list takes precedence over the single name. The random pick happens on first use and is
// then kept, so playing, measuring and sampling all concern the same clip.
const std::string& AnimationEntry::CurrentAnimName() {
    if (!chosenName) {
        chosenName = AnimationNames.empty()
                         ? AnimationName
                         : AnimationNames[static_cast<std::size_t>(
                               Engine::Random::Range(0, static_cast<int>(AnimationNames.size())))];
    }
    return *chosenName;
}

// Looked up afresh on each call instead of holding a pointer; callers must expect null.
Engine::ClipState* AnimationEntry::ClipStateOf() {
    Engine::ClipAnimation* animation = cachedAnimation.Get();
    if (animation == nullptr || CurrentAnimName().empty()) return nullptr;
    return animation->State(CurrentAnimName());
}

Engine::ClipState* AnimationEntry::currentState() { return hasCurrentState ? ClipStateOf() : nullptr; }

Engine::ClipState* AnimationEntry::CurrentAnimState() { return ClipStateOf(); }

bool AnimationEntry::AnimationExist() { return !CurrentAnimName().empty(); }

bool AnimationEntry::IsPlaying() {
    Engine::ClipAnimation* animation = cachedAnimation.Get();
    return animation != nullptr && AnimationExist() && animation->IsPlaying(CurrentAnimName());
}

// The check comes before the wait, so an idle clip finishes at once, while a looping one holds the
// routine until it is stopped.
Engine::Routine AnimationEntry::WaitForFinish() {
    while (IsPlaying()) co_await Engine::NextFrame{};
}

float AnimationEntry::Length() {
    if (!lengthCached) {
        Engine::ClipState* state = ClipStateOf();
        // An unknown length reads as 0. An entry with no clip name caches that 0, since there is
        // nothing to ask about later.
        length = state != nullptr ? state->Length() : 0.0f;
        // Without a player nothing is known yet; ask again next time.
        lengthCached = state != nullptr || !AnimationExist();
    }
    return length;
}

// The result says whether the sound is enabled, not whether anything was heard.
bool AnimationEntry::PlaySound(Engine::Transform* transform) {
    if (!SoundEntry.Enabled()) return false;
    SoundEntry.Play(transform);
    return true;
}

void AnimationEntry::StopSound() { SoundEntry.Stop(); }

bool AnimationEntry::Blend(float targetWeight) {
    Engine::ClipAnimation* animation = cachedAnimation.Get();
    // Blending respects the forced stop as PlayAnimation does, but starts neither sound nor
    // particles.
    if (ForceStopAnimation || animation == nullptr || !AnimationExist()) return false;
    return animation->Blend(CurrentAnimName(), targetWeight, CrossfadeDuration);
}

// The layer is set on the state before playback begins. Passing three bools on selects the other
// overload, with sound on.
bool AnimationEntry::PlayAnimation(int layer, bool CrossFade, bool Queued) {
    if (Engine::ClipState* state = ClipStateOf()) state->SetLayer(layer);
    return PlayAnimation(CrossFade, Queued, true);
}

bool AnimationEntry::PlayAnimation(bool CrossFade, bool Queued, bool Playsound) {
    Engine::ClipAnimation* animation = cachedAnimation.Get();
    if (ForceStopAnimation || animation == nullptr || !AnimationExist()) return false;
    // Cleared before each play, and set again only if a queued call returns a state.
    hasCurrentState = false;
    // Sound and particles start now, even when the clip itself is queued behind others.
    if (Playsound) PlaySound(&animation->GetTransform());
    PlayParticle();
    const std::string& name = CurrentAnimName();
    Engine::ClipState* kept = nullptr;
    if (CrossFade && Queued) {
        kept = animation->CrossFadeQueued(name, CrossfadeDuration);
    } else if (CrossFade) {
        animation->CrossFade(name, CrossfadeDuration);
    } else if (Queued) {
        kept = animation->PlayQueued(name);
    } else {
        animation->Play(name);
    }
    // The two unqueued calls leave this null, so the stored speed is applied here only to queued
    // states.
    if (kept != nullptr) {
        hasCurrentState = true;
        kept->SetSpeed(cachedSpeed);
    }
    return true;
}

void AnimationEntry::PlayParticle(std::optional<int> particlecount) {
    for (const auto& ref : Particle) {
        Engine::ParticleEmitter* system = ref.Get();
        if (system == nullptr) continue;
        // A looping emitter, or one with emission switched off, gets a burst of the requested
        // count, or of maxParticles when none is given. Other emitters play normally and ignore
        // the count.
        if (system->loop || !system->EmissionEnabled()) {
            system->Emit(particlecount.value_or(system->maxParticles));
        } else {
            system->Play();
        }
    }
}

bool AnimationEntry::SampleAt(float normalizedTime) {
    Engine::ClipAnimation* animation = cachedAnimation.Get();
    if (animation == nullptr || !AnimationExist()) return false;
    return AnimationExtension::SampleAt(*animation, CurrentAnimName(), normalizedTime);
}

// Normalised time runs from 0 at the clip's start to 1 at its end.
bool AnimationEntry::Sample() { return SampleAt(0.0f); }
bool AnimationEntry::SampleEnd() { return SampleAt(1.0f); }

// Moves the clip to a random point without starting it.
bool AnimationEntry::Random() {
    Engine::ClipState* state = ClipStateOf();
    if (state == nullptr) return false;
    state->SetNormalizedTime(Engine::Random::Range(0.0f, 1.0f));
    return true;
}

bool AnimationEntry::SetSpeed(float speed) {
    // Stored before the lookup, so even a call that returns false sets the speed for a later
    // queued play.
    cachedSpeed = speed;
    Engine::ClipState* state = currentState();
    if (state == nullptr) state = ClipStateOf();
    if (state == nullptr) return false;
    state->SetSpeed(speed);
    return true;
}

// A result of 0 can mean a missing state as well as a stopped speed.
float AnimationEntry::GetSpeed() {
    Engine::ClipState* state = ClipStateOf();
    return state != nullptr ? state->Speed() : 0.0f;
}

bool AnimationEntry::SetWeight(float w) {
    Engine::ClipState* state = ClipStateOf();
    if (state == nullptr) return false;
    state->SetWeight(w);
    return true;
}

bool AnimationEntry::RollToEnd() {
    Engine::ClipState* state = ClipStateOf();
    if (state == nullptr) return false;
    // Uses the clip's own time here, so the end is its length rather than 1.
    state->SetTime(state->Length());
    return true;
}

std::string AnimationEntry::PrintPlayigAnimations(Engine::ClipAnimation& animation) {
    std::string text;
    for (std::size_t i = 0; i < animation.ClipCount(); ++i) {
        const Engine::ClipState* state = animation.StateAt(i);
        // The separator follows each name, the last included: "Idle / Walk / ". Nothing playing
        // gives an empty string.
        if (state != nullptr && animation.IsPlaying(state->Name())) text += state->Name() + " / ";
    }
    return text;
}
