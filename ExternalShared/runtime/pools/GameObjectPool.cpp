/*
 * Grows and shrinks a row of scene objects by showing the leading entries and hiding the rest, so
 * shrinking destroys nothing. Awake and the capacity setter both lead to Reset while Initialized
 * is false; Reset itself goes through the setter and ends in OnAwake, which by default hides the
 * whole row.
 */
#include "ExternalShared/runtime/pools/GameObjectPool.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Transform.h"

#include <algorithm>

void GameObjectPool::Awake() {
    if (!Initialized) Reset();
}

void GameObjectPool::Reset() {
    // Set before the Capacity call below, which would otherwise call Reset again without end.
    Initialized = true;
    if (Prefab && std::find(Container.begin(), Container.end(), Prefab) == Container.end()) Container.push_back(Prefab);
    std::erase_if(Container, [](const Engine::Ref<Engine::SceneObject>& entry) { return !entry; });
    // Through the setter: every element is shown (and so woken) once before OnAwake hides
    // them all, so their components are set up before the first capacity change.
    Capacity(static_cast<int>(Container.size()));
    OnAwake();
}

void GameObjectPool::Capacity(int value) {
    if (!Initialized) Reset();
    if (value == currentCapacity) return;
    for (int i = 0; i < value; ++i) {
        // Clones are appended only past the stored end: with 2 entries, Capacity(4) clones at i =
        // 2 and 3, and a later Capacity(1) hides entries 1 to 3 for reuse.
        if (i == static_cast<int>(Container.size())) {
            Engine::SceneObject& prefab = *Prefab;
            Engine::Transform& place = prefab.GetTransform();
            Engine::SceneObject* clone = Engine::Instantiate(prefab, place.Parent(), false);
            if (clone != nullptr) clone->GetTransform().SetLocalPosition(place.LocalPosition());
            Container.emplace_back(clone);
        }
        if (Engine::SceneObject* object = Item(i)) object->SetActive(true);
    }
    for (int i = value; i < static_cast<int>(Container.size()); ++i) {
        if (Engine::SceneObject* object = Item(i)) object->SetActive(false);
    }
    currentCapacity = value;
}

void GameObjectPool::Clear() {
    Engine::Transform& own = GetTransform();
    for (std::size_t i = 0; i < own.ChildCount(); ++i) {
        Engine::SceneObject& child = own.GetChild(i)->Owner();
        if (&child != Prefab.Get()) Engine::Destroy(&child);
    }
    Container.assign(1, Prefab);
    OnAwake();
}

void GameObjectPool::RemapReferences(const Engine::CloneMap& map) {
    Engine::Behaviour::RemapReferences(map);
    Prefab = map.Remap(Prefab);
    for (Engine::Ref<Engine::SceneObject>& entry : Container) entry = map.Remap(entry);
}
