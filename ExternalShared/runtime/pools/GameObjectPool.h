#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/collections/BaseEnumList.h"

#include <vector>

// A row of whole scene objects: the template `Prefab` and clones of it under its parent. It
// sets itself up once, on wake or at the first capacity change, whichever comes first.
class GameObjectPool : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> Prefab;
    // Stored with the scene; may lack the template or hold destroyed entries until set up.
    std::vector<Engine::Ref<Engine::SceneObject>> Container;

    // The template appended when missing, missing entries dropped, then OnAwake.
    void Reset();
    // Hides everything.
    virtual void OnAwake() { Capacity(0); }

    int Capacity() const { return currentCapacity; }
    void Capacity(int value);
    // Destroys every child but the template, keeps only the template, then OnAwake.
    void Clear();
    // nullptr for a destroyed entry; std::out_of_range outside the container.
    Engine::SceneObject* Item(int i) const { return Container.at(static_cast<std::size_t>(i)).Get(); }

protected:
    void Awake() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    int currentCapacity = 0;
    bool Initialized = false;
};

// The enumeration-indexed list of scene objects.
class GameObjectList : public BaseEnumList<Engine::Ref<Engine::SceneObject>> {};
