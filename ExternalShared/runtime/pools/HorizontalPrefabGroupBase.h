#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <vector>

// A row of T gathered from the template's parent on wake and grown with clones of the
// template. A new clone is first placed at the template's world position and then parented
// keeping its local values, so its local position equals the template's world position.
template <class T>
class HorizontalPrefabGroupBase : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> Prefab;

    virtual void OnAwake() { Capacity(0); }

    void Capacity(int value) {
        if (value == currentCapacity) return;
        for (int i = 0; i < value; ++i) {
            if (i == static_cast<int>(Container.size())) {
                Engine::SceneObject& prefab = *Prefab;
                Engine::SceneObject* clone = Engine::Instantiate(prefab);
                T* element = clone ? clone->GetComponentInChildren<T>(true) : nullptr;
                if (clone != nullptr) {
                    clone->GetTransform().SetPosition(prefab.GetTransform().Position());
                    clone->GetTransform().SetParent(prefab.GetTransform().Parent(), false);
                }
                Container.emplace_back(element);
            }
            SetActive(i, true);
        }
        for (int i = value; i < static_cast<int>(Container.size()); ++i) SetActive(i, false);
        currentCapacity = value;
    }

    // nullptr for a destroyed element; std::out_of_range outside the container.
    T* Item(int i) const { return Container.at(static_cast<std::size_t>(i)).Get(); }
    int Count() const { return static_cast<int>(Container.size()); }

protected:
    void Awake() override {
        if (Engine::SceneObject* prefab = Prefab.Get()) {
            Engine::Transform* parent = prefab->GetTransform().Parent();
            Engine::SceneObject& root = parent ? parent->Owner() : *prefab;
            for (T* element : root.GetComponentsInChildren<T>(true)) Container.emplace_back(element);
        }
        currentCapacity = static_cast<int>(Container.size());
        OnAwake();
    }

    void RemapReferences(const Engine::CloneMap& map) override {
        Engine::Behaviour::RemapReferences(map);
        Prefab = map.Remap(Prefab);
        for (Engine::Ref<T>& element : Container) element = map.Remap(element);
    }

private:
    void SetActive(int i, bool active) {
        if (T* element = Item(i)) element->Owner().SetActive(active);
    }

    std::vector<Engine::Ref<T>> Container;
    int currentCapacity = 0;
};
