#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/collections/ElementTraits.h"
#include "ExternalShared/collections/Errors.h"

#include <functional>
#include <vector>

// A growing list of interface controls cloned from a template and set up by the subclass.
template <class T>
class ControlPoolingBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> DefaultPrefab;
    std::vector<Engine::Ref<T>> Controls;

    int Count() const { return static_cast<int>(Controls.size()); }

    virtual void SetupControl(T* control) { (void)control; }

    // Creates the missing controls one by one; never removes any.
    virtual void RequestControls(int requestedAmount) {
        while (Count() < requestedAmount) {
            Controls.emplace_back(CreateControl([this](T* control) { SetupControl(control); }, nullptr));
        }
    }

    T* GetControl(int index) const {
        if (index >= Count()) throw Vexo::IndexOutOfRangeError("Invalid image index!");
        return Vexo::Elements::CheckedItem(Controls, index).Get();
    }

    // A plain copy of `prefab` (or DefaultPrefab when none) and its first T, after `factory`
    // ran on it. Without any template this is a null-reference error.
    T* CreateControl(const std::function<void(T*)>& factory, Engine::SceneObject* prefab) {
        Engine::SceneObject* source = prefab ? prefab : DefaultPrefab.Get();
        if (source == nullptr) throw Vexo::NullReferenceError();
        Engine::SceneObject* clone = Engine::Instantiate(*source);
        T* control = clone ? clone->GetComponentInChildren<T>(true) : nullptr;
        if (factory) factory(control);
        return control;
    }

protected:
    void RemapReferences(const Engine::CloneMap& map) override {
        Engine::Behaviour::RemapReferences(map);
        DefaultPrefab = map.Remap(DefaultPrefab);
        for (Engine::Ref<T>& control : Controls) control = map.Remap(control);
    }
};
