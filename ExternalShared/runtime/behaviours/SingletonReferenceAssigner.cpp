/*
 * Passes a wake-up or a visibility change on to the behaviours it references, and skips references
 * that resolve to null.
 */
#include "ExternalShared/runtime/behaviours/SingletonReferenceAssigner.h"

void SingletonReferenceAssigner::VexoAwake() {
    BaseBehaviour::VexoAwake();
    for (const Engine::Ref<BaseBehaviour>& singleton : InactiveSingletons) {
        if (BaseBehaviour* target = singleton.Get()) target->VexoAwake();
    }
}

void SingletonReferenceAssigner::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    // Taken by reference so that the remapped target replaces the list entry; a by-value loop
    // variable would throw the result away.
    for (Engine::Ref<BaseBehaviour>& singleton : InactiveSingletons) singleton = map.Remap(singleton);
}

void VisibilityForwarder::OnEnterView() {
    if (BaseBehaviour* receiver = Receiver.Get()) receiver->OnVisible();
}

void VisibilityForwarder::OnLeaveView() {
    if (BaseBehaviour* receiver = Receiver.Get()) receiver->OnInvisible();
}

void VisibilityForwarder::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    Receiver = map.Remap(Receiver);
}
