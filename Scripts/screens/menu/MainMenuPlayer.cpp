/*
 * Drives a menu figure made of several child variants, of which one is switched on at a time.
 * Waking gathers the variants' animators, enabling picks the first variant and the current
 * accessory, and a form click steps on from there. The figure listens for accessory changes only
 * while enabled.
 */
#include "Scripts/screens/menu/MainMenuPlayer.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/ParticleEmitter.h"
#include "Engine/render/StateAnimator.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerAnimatorController.h"

namespace Quabb {

// The animators and currentAnim are FreshOnCopy, so a clone starts without them and VexoAwake
// fills them from its own children; only the accessories need remapping.
void MainMenuPlayer::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<MainMenuPlayer>::RemapReferences(map);
    RemapAccessories(Accessories, map);
}

void MainMenuPlayer::VexoAwake() {
    VexoSingleton<MainMenuPlayer>::VexoAwake();
    animators.clear();
    for (Engine::StateAnimator* animator : Owner().GetComponentsInChildren<Engine::StateAnimator>(true))
        animators.emplace_back(animator);
    // The panels show the figure standing still: no dust or sparks.
    for (Engine::ParticleEmitter* emitter : Owner().GetComponentsInChildren<Engine::ParticleEmitter>(true))
        emitter->SetEmissionEnabled(false);
}

void MainMenuPlayer::OnEnable() {
    EventQueue::AccessoriesIndexListeners().Add(this);
    // A change made while the figure was disabled was not heard, so the current index is applied
    // here.
    OnAccessoriesIndexChanged(QuabbDataController::AccessoriesIndex());
    currentAnimatorIndex(0);
}

void MainMenuPlayer::OnDisable() { EventQueue::AccessoriesIndexListeners().Remove(this); }

void MainMenuPlayer::currentAnimatorIndex(int value) {
    if (Engine::StateAnimator* current = currentAnim.Get()) current->Owner().SetActive(false);
    // With 3 variants, a click on index 2 asks for 3 and lands on 0.
    if (value >= static_cast<int>(animators.size()) || value < 0) value = 0;
    _currentAnimatorIndex = value;
    if (animators.empty()) return;
    Engine::StateAnimator* next = animators[static_cast<std::size_t>(value)].Get();
    if (next == nullptr) return;
    next->Owner().SetActive(true);
    currentAnim = next;
    if (next->IsActiveAndEnabled()) next->SetFloatParameter(PlayerAnimatorController::JumpTimeHash(), -1.0f);
}

void MainMenuPlayer::OnFormChangeClick() { currentAnimatorIndex(_currentAnimatorIndex + 1); }

void MainMenuPlayer::OnAccessoriesIndexChanged(int to) { ShowAccessory(Accessories, to); }

} // namespace Quabb
