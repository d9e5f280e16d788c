/*
 * Switches a platform's particles on and off as the character passes. The lay-out arms the window
 * and starts listening to positions, and the end of map loading collects the emitters and silences
 * them. Position events then step the window until its right edge is crossed, and a spawn starts
 * the cycle again.
 */
#include "Scripts/platforms/PlatformParticleController.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Scripts/events/EventQueue.h"

namespace Quabb {

void PlatformParticleController::TakeParticleSystems() {
    cachedGameObject().GetComponentsInChildren<Engine::ParticleEmitter>(true, scratch);
    ps.clear();
    for (Engine::ParticleEmitter* system : scratch)
        ps.emplace_back(system);
}

void PlatformParticleController::SetEmission(bool on) {
    for (const Engine::Ref<Engine::ParticleEmitter>& ref : ps)
        if (Engine::ParticleEmitter* system = ref.Get()) system->SetEmissionEnabled(on);
}

void PlatformParticleController::OnEnable() {
    BaseBehaviour::OnEnable();
    EventQueue::OnMapLoadProgressListeners().Add(this);
}

void PlatformParticleController::OnDestroy() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::OnMapLoadProgressListeners().Remove(this);
    EventQueue::OnPlayerSpawnedListeners().Remove(this);
    BaseBehaviour::OnDestroy();
}

void PlatformParticleController::OnMapLoadFinished() {
    // The systems must be taken first, since SetEmission reaches only those in the list.
    TakeParticleSystems();
    SetEmission(false);
    isRunning = false;
}

void PlatformParticleController::OnPlatformResized() {
    window.Arm(cachedTransform().Position().x);
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    EventQueue::OnPlayerSpawnedListeners().Add(this);
}

void PlatformParticleController::OnPlayerSpawned(const Engine::Vector3&) {
    window.Rearm();
    // Crossing the right edge dropped this listener, so a spawn has to add it again.
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
}

void PlatformParticleController::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    const ActivityWindow::Crossing crossing = window.Step(newPosition.x);
    if (crossing.wake) {
        SetEmission(true);
        isRunning = true;
    }
    // Handled after the wake, so a character that appears beyond the window, crossing both edges
    // in one step, leaves the emission off.
    if (crossing.sleep) {
        SetEmission(false);
        isRunning = false;
        EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    }
}

} // namespace Quabb
