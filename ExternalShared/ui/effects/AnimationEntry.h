#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/ClipAnimation.h"
#include "Engine/render/ParticleEmitter.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/media/audio/SoundEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

// One animation named in a template: the clip to play on a clip player (or one drawn at
// random from a list, kept once drawn), the particles and the sound that go with it.
// Every clip operation on an entry without a clip name does nothing and answers false.
struct AnimationEntry {
    std::string AnimationName;
    std::vector<std::string> AnimationNames;
    Engine::Ref<Engine::ClipAnimation> cachedAnimation;
    std::vector<Engine::Ref<Engine::ParticleEmitter>> Particle;
    ::SoundEntry SoundEntry;
    float CrossfadeDuration = 0.3f;
    float cachedSpeed = 1.0f;
    // Not kept in templates: while set, the play and blend operations do nothing.
    bool ForceStopAnimation = false;

    const std::string& CurrentAnimName();
    Engine::ClipState* CurrentAnimState();
    bool IsPlaying();
    Engine::Routine WaitForFinish();
    // The clip's length, looked up once; 0 without a clip.
    float Length();
    bool AnimationExist();

    bool PlaySound(Engine::Transform* transform);
    void StopSound();
    bool Blend(float targetWeight);
    bool PlayAnimation(int layer, bool CrossFade, bool Queued);
    bool PlayAnimation(bool CrossFade, bool Queued, bool Playsound);
    // A burst of `particlecount` (each system's maximum without one) for systems that loop
    // or do not emit; the others start.
    void PlayParticle(std::optional<int> particlecount = std::nullopt);
    bool Sample();
    bool SampleEnd();
    bool Random();
    bool SetSpeed(float speed);
    float GetSpeed();
    bool SetWeight(float w);
    bool RollToEnd();
    // The names of the playing clips, each followed by " / ".
    static std::string PrintPlayigAnimations(Engine::ClipAnimation& animation);

private:
    Engine::ClipState* ClipStateOf();
    // The state the last queued or cross-faded play returned.
    Engine::ClipState* currentState();
    bool SampleAt(float normalizedTime);

    std::optional<std::string> chosenName;
    bool hasCurrentState = false;
    bool lengthCached = false;
    float length = 0.0f;
};
