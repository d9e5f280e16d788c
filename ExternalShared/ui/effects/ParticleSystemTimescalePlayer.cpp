#include "ExternalShared/ui/effects/ParticleSystemTimescalePlayer.h"

#include "Engine/loop/Time.h"

void ParticleSystemTimescalePlayer::OnEnable() {
    if (_ps.Get() == nullptr) _ps = GetComponent<Engine::ParticleEmitter>();
    Engine::ParticleEmitter* system = _ps.Get();
    if (system == nullptr) return;
    system->Simulate(Engine::Time::UnscaledDeltaTime(), true, true);
    // The systems' own per-frame advance switches to the unscaled clock, so nothing advances
    // them twice outside a pause.
    held.clear();
    for (Engine::ParticleEmitter* each : GetComponentsInChildren<Engine::ParticleEmitter>(true)) {
        held.push_back({Engine::Ref<Engine::ParticleEmitter>(each), each->unscaledTime});
        each->unscaledTime = true;
    }
}

void ParticleSystemTimescalePlayer::OnDisable() {
    for (const Held& each : held) {
        if (Engine::ParticleEmitter* system = each.system.Get()) system->unscaledTime = each.unscaled;
    }
    held.clear();
}
