/*
 * Collects the edge colliders under a platform at every lay-out and, at each change of the
 * character's form, enables them for Mole and disables them for other forms.
 */
#include "Scripts/platforms/PlatformMole.h"

#include "Engine/objects/SceneObject.h"
#include "Scripts/events/EventQueue.h"

namespace Quabb {

void PlatformMole::ResizePlatform() {
    Platform::ResizePlatform();
    // The base lay-out must run first so edges on freshly cloned pieces are found; inactive ones
    // are included.
    cachedGameObject().GetComponentsInChildren<Engine::EdgeShape2D>(true, scratch);
    MoleCollider.clear();
    for (Engine::EdgeShape2D* edge : scratch)
        MoleCollider.emplace_back(edge);
}

void PlatformMole::OnEnable() {
    Platform::OnEnable();
    EventQueue::OnPlayerFormChangedListeners().Add(this);
}

void PlatformMole::OnDisable() {
    EventQueue::OnPlayerFormChangedListeners().Remove(this);
    Platform::OnDisable();
}

void PlatformMole::OnPlayerFormChanged(PlayerForms, PlayerForms newForm, bool) {
    const bool mole = newForm == PlayerForms::Mole;
    for (const Engine::Ref<Engine::EdgeShape2D>& ref : MoleCollider)
        if (Engine::EdgeShape2D* edge = ref.Get()) edge->SetEnabled(mole);
}

} // namespace Quabb
