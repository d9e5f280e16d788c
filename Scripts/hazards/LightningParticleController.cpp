/*
 * Lights a platform's particle emitters in pairs while the character is near. A finished map load
 * or a platform lay-out collects the emitters and switches them off; the lay-out also arms the
 * activity window and starts listening to positions. Each position event steps the window, which
 * either starts the UpdateEffect job or stops it and darkens everything. After sleeping, the
 * controller hears no more positions until the next spawn or lay-out registers it again.
 */
#include "Scripts/hazards/LightningParticleController.h"

#include "Engine/core/Random.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/events/EventQueue.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

// MID_UPDATE_EFFECT is 0, the place of UpdateEffect in this table; a new entry goes after it, or
// the id has to change too.
std::span<const CallbackMethod<LightningParticleController>> LightningParticleController::CallbackMethods() {
    static const std::array<CallbackMethod<LightningParticleController>, 1> methods = {
        CallbackMethod<LightningParticleController>(&LightningParticleController::UpdateEffect,
                                                    &LightningParticleController::UpdateEffectToken)};
    return methods;
}

void LightningParticleController::OnEnable() {
    CallbackBehaviour::OnEnable();
    EventQueue::OnMapLoadProgressListeners().Add(this);
}

void LightningParticleController::OnDestroyPartial() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::OnMapLoadProgressListeners().Remove(this);
    EventQueue::OnPlayerSpawnedListeners().Remove(this);
}

void LightningParticleController::SetEmission(bool on) {
    for (const auto& ref : ps) {
        if (Engine::ParticleEmitter* system = ref.Get()) system->SetEmissionEnabled(on);
    }
}

void LightningParticleController::CollectSystems() {
    ps.clear();
    // Found into a kept list: an endless run collects again on every lay-out.
    static std::vector<Engine::ParticleEmitter*> found;
    Owner().GetComponentsInChildren<Engine::ParticleEmitter>(true, found);
    for (Engine::ParticleEmitter* system : found)
        ps.emplace_back(system);
    // The static list outlives this call, so it is emptied rather than left holding raw pointers
    // to emitters that may be destroyed later.
    found.clear();
    SetEmission(false);
}

void LightningParticleController::OnMapLoadFinished() { CollectSystems(); }

void LightningParticleController::OnPlatformResized() {
    // A lay-out may add middle pieces and their bolts; a run without a map load (endless)
    // has only this moment to find them.
    CollectSystems();
    window.Arm(GetTransform().Position().x);
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    EventQueue::OnPlayerSpawnedListeners().Add(this);
}

void LightningParticleController::OnPlayerSpawned(const Engine::Vector3&) {
    window.Rearm();
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
}

void LightningParticleController::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    const ActivityWindow::Crossing crossing = window.Step(newPosition.x);
    if (crossing.wake) {
        currentDelay = 0.0f;
        currentMaxDelay = -1.0f;
        arrayIndex = 0;
        UpdateEffectToken.Cancel();
        UpdateEffectToken = CallbackManager::OnUpdate(this, MID_UPDATE_EFFECT, false, false,
                                                      CallbackManager::RUNNER_TYPE_UPDATE);
    }
    // Tested after wake, so a step that reported both would end with the job cancelled and the
    // bolts dark.
    if (crossing.sleep) {
        UpdateEffectToken.Cancel();
        SetEmission(false);
        EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    }
}

void LightningParticleController::UpdateEffect(float time) {
    // A negative value means that no delay has been drawn yet; 0 would not do as the mark, since
    // MIN_DELAY makes it a possible draw. With a delay of 0.12 and frames of 0.05 s, the pair
    // lights on the third frame, at 0.15, and the 0.03 left over is dropped.
    if (currentMaxDelay < 0.0f) currentMaxDelay = Engine::Random::Range(MIN_DELAY, MAX_DELAY);
    currentDelay += time;
    if (!(currentDelay > currentMaxDelay)) return;
    currentDelay = 0.0f;
    currentMaxDelay = -1.0f;
    // Two bolts at a time; the templates carry an even number of them.
    if (arrayIndex < static_cast<int>(ps.size()) - 1) {
        // With four emitters, arrayIndex 0 lights 0 and 1, 2 lights 2 and 3, and at 4 the job
        // cancels itself. The size is cast to int before 1 is subtracted, so an empty list gives
        // -1 and ends at once instead of wrapping round.
        for (int i = arrayIndex; i <= arrayIndex + 1; ++i) {
            if (Engine::ParticleEmitter* system = ps[static_cast<std::size_t>(i)].Get()) system->SetEmissionEnabled(true);
        }
        arrayIndex += 2;
    } else {
        UpdateEffectToken.Cancel();
    }
}

} // namespace Quabb
