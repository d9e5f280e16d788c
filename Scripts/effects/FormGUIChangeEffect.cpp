/*
 * Shows a particle effect and takes it down again with two delayed jobs. StartAnimation activates
 * the objects, starts the particles and schedules StopAnimation and then Hide, each with its own
 * token so that a restart can cancel both.
 */
#include "Scripts/effects/FormGUIChangeEffect.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<FormGUIChangeEffect>> FormGUIChangeEffect::CallbackMethods() {
    // The order matters: position 0 is MID_STOP_ANIMATION and position 1 is MID_HIDE.
    static const std::array<CallbackMethod<FormGUIChangeEffect>, 2> methods = {
        CallbackMethod<FormGUIChangeEffect>(&FormGUIChangeEffect::StopAnimation,
                                            &FormGUIChangeEffect::StopAnimationToken),
        CallbackMethod<FormGUIChangeEffect>(&FormGUIChangeEffect::Hide, &FormGUIChangeEffect::HideToken)};
    return methods;
}

void FormGUIChangeEffect::RemapReferences(const Engine::CloneMap& map) {
    CallbackBehaviour::RemapReferences(map);
    PS = map.Remap(PS);
}

void FormGUIChangeEffect::StartAnimation() {
    // Hide and StopAnimation leave this object and the emitter's owner inactive, so each start
    // activates both again.
    cachedGameObject().SetActive(true);
    if (Engine::ParticleEmitter* system = PS.Get()) {
        system->Owner().SetActive(true);
        system->SetEmissionEnabled(true);
        system->Play();
    }
    // Without these cancels, a restart at 1.5 seconds would be cut off by the old stop at 2.0
    // instead of running to 3.5.
    StopAnimationToken.Cancel();
    HideToken.Cancel();
    StopAnimationToken = CallbackManager::DelayedCallback(this, MID_STOP_ANIMATION, Duration, false, false,
                                                          CallbackManager::RUNNER_TYPE_UPDATE);
    // Due at 2.1 seconds, after the particles' object went inactive at 2.0.
    HideToken = CallbackManager::DelayedCallback(this, MID_HIDE, Duration + 0.1f, false, false,
                                                 CallbackManager::RUNNER_TYPE_UPDATE);
}

void FormGUIChangeEffect::StopAnimation() {
    if (Engine::ParticleEmitter* system = PS.Get()) system->Owner().SetActive(false);
}

void FormGUIChangeEffect::Hide() { cachedGameObject().SetActive(false); }

} // namespace Quabb
