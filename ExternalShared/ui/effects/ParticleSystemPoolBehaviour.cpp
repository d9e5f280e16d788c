/*
 * Restarts a group of particle systems on each Reset and schedules the despawn for when their
 * particles are gone. InternalParticleSystems resolves the group and serves Reset, MaxDuration and
 * ClearAllParticles alike, while MaxDuration gives the delay of the despawn callback.
 */
#include "ExternalShared/ui/effects/ParticleSystemPoolBehaviour.h"

#include "Engine/objects/CloneMap.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <algorithm>

using CallbackManagement::CallbackManager;

void ParticleSystemPoolBehaviour::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviourPoolable::RemapReferences(map);
    for (Engine::Ref<Engine::ParticleEmitter>& system : ParticleSystems)
        system = map.Remap(system);
}

const std::vector<Engine::Ref<Engine::ParticleEmitter>>&
ParticleSystemPoolBehaviour::InternalParticleSystems() {
    // An empty cache counts as not resolved yet, so an object without systems is searched again on
    // each call.
    if (!cache.empty()) return cache;
    if (!ParticleSystems.empty()) {
        cache = ParticleSystems;
    } else {
        for (Engine::ParticleEmitter* system : GetComponentsInChildren<Engine::ParticleEmitter>()) {
            cache.emplace_back(system);
        }
    }
    return cache;
}

float ParticleSystemPoolBehaviour::MaxDuration() {
    // A value below -1 marks the duration as not measured; a measured one is 0 or more because
    // longest starts at 0.
    if (maxDuration < -1.0f) {
        // A particle emitted at the end of the emitting time still lives its whole life.
        float longest = 0.0f;
        for (const Engine::Ref<Engine::ParticleEmitter>& ref : InternalParticleSystems()) {
            if (const Engine::ParticleEmitter* system = ref.Get())
                longest = std::max(longest, system->duration + system->startLifetime);
        }
        maxDuration = longest;
    }
    // MinDelay is added on each call and not cached, so a later change to it still counts. Systems
    // of 2 s + 1 s and 1 s + 3 s with a MinDelay of 0.5 give 4.5 s.
    return maxDuration + MinDelay;
}

void ParticleSystemPoolBehaviour::Reset() {
    for (const Engine::Ref<Engine::ParticleEmitter>& ref : InternalParticleSystems()) {
        Engine::ParticleEmitter* system = ref.Get();
        if (system == nullptr) continue;
        // With UseEmission, emission is only switched on and particles already out are left alone;
        // otherwise the systems are stopped, emptied and played again.
        if (UseEmission) {
            system->SetEmissionEnabled(true);
        } else {
            system->Stop(WithChildren);
            system->Clear(WithChildren);
            system->Play(WithChildren);
        }
    }
    DespawnUnsafeToken = CallbackManager::DelayedCallback(this, MID_DESPAWN_UNSAFE, MaxDuration(), false,
                                                          false, CallbackManager::RUNNER_TYPE_UPDATE);
}

void ParticleSystemPoolBehaviour::ClearAllParticles() {
    for (const Engine::Ref<Engine::ParticleEmitter>& ref : InternalParticleSystems()) {
        if (Engine::ParticleEmitter* system = ref.Get()) system->Clear(WithChildren);
    }
}
