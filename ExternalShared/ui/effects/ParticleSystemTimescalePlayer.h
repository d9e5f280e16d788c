#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ParticleEmitter.h"

#include <vector>

// Keeps the particle system on its object (and those below it) moving in a paused game: it
// restarts them on unscaled time when enabled, and from then on they advance by the unscaled
// frame time. Disabling gives them their own clocks back.
class ParticleSystemTimescalePlayer : public Engine::Behaviour {
public:
    ParticleSystemTimescalePlayer() = default;
    ParticleSystemTimescalePlayer(const ParticleSystemTimescalePlayer&) = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Held {
        Engine::Ref<Engine::ParticleEmitter> system;
        bool unscaled;
    };
    Engine::FreshOnCopy<Engine::Ref<Engine::ParticleEmitter>> _ps;
    Engine::FreshOnCopy<std::vector<Held>> held;
};
