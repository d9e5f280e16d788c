#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ParticleEmitter.h"
#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"

#include <vector>

// A pooled particle effect: restarts its systems on every spawn and returns to its pool once
// the last particle it can emit has died, plus MinDelay seconds of game time.
class ParticleSystemPoolBehaviour : public BaseBehaviourPoolable {
public:
    bool UseEmission = false;
    bool WithChildren = false;
    std::vector<Engine::Ref<Engine::ParticleEmitter>> ParticleSystems;
    float MinDelay = 0.0f;

    ParticleSystemPoolBehaviour() = default;
    ParticleSystemPoolBehaviour(const ParticleSystemPoolBehaviour&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // The cached systems; else ParticleSystems when set; else the active systems of the
    // object and its children.
    const std::vector<Engine::Ref<Engine::ParticleEmitter>>& InternalParticleSystems();
    // The longest a particle can live after a spawn (measured once) + MinDelay.
    float MaxDuration();

    void Reset() override;
    void ClearAllParticles();

private:
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::ParticleEmitter>>> cache;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, -100>> maxDuration;
};
