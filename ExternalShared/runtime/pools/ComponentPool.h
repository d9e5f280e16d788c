#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/physics/Shapes2D.h"
#include "Engine/ui/Image.h"
#include "ExternalShared/collections/LoopingIndex.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <vector>

// A row of T: the template `Prefab` (a component on a child of the pool's object, also
// element 0) and clones of it under the same parent. Capacity n shows the template and n - 1
// clones and hides the rest, which are kept for later; a cycling cursor walks the shown ones.
template <class T>
class ComponentPool : public VexoBehaviour {
public:
    Engine::Ref<T> Prefab;
    int currentCapacity = 0;
    LoopingIndex index;
    // Kept for subclasses and the editor.
    float offset = 0.0f;

    const std::vector<Engine::Ref<T>>& AllElements() const { return Container; }
    // nullptr for an element that was destroyed; std::out_of_range outside the container.
    T* Item(int i) const { return Container.at(static_cast<std::size_t>(i)).Get(); }

    T* next() {
        T* element = Item(index);
        index.Next(1);
        return element;
    }
    T* current() const { return Item(index); }
    T* previous() {
        index.Previous();
        return Item(index);
    }

    // Element 0 = the template, the cursor over the current capacity; nothing is (de)activated.
    void Init() {
        Container.assign(1, Prefab);
        index = LoopingIndex(currentCapacity);
    }

    int Capacity() const { return currentCapacity; }
    void Capacity(int value) {
        if (value == currentCapacity) {
            for (int i = 0; i < value && i < static_cast<int>(Container.size()); ++i) SetActive(i, true);
            return;
        }
        // A container never set up is set up here rather than failing.
        if (Container.empty()) Init();
        if (static_cast<int>(Container.size()) < value) Container.resize(static_cast<std::size_t>(value));
        for (int i = 0; i < value; ++i) {
            if (!Container[static_cast<std::size_t>(i)]) Container[static_cast<std::size_t>(i)] = CloneTemplate();
            SetActive(i, true);
        }
        for (int i = value; i < static_cast<int>(Container.size()); ++i) SetActive(i, false);
        currentCapacity = value;
        const int position = index;
        index.Capacity = currentCapacity;
        index.Set(position);
    }

    // Destroys every other child of the pool's object, rebuilds the clones for the current
    // capacity and leaves every element hidden with the cursor at 0.
    virtual void Reset() {
        T* prefab = Prefab.Get();
        Engine::Transform& own = cachedTransform();
        for (std::size_t i = 0; i < own.ChildCount(); ++i) {
            Engine::SceneObject& child = own.GetChild(i)->Owner();
            if (prefab == nullptr || &child != &prefab->Owner()) Engine::Destroy(&child);
        }
        Container.assign(1, Prefab);
        index = LoopingIndex(currentCapacity);
        const int n = currentCapacity;
        currentCapacity = 0;
        Capacity(n);
        index.Set(0);
        for (std::size_t i = 0; i < Container.size(); ++i) SetActive(static_cast<int>(i), false);
    }

    void EditorSetup() override {
        VexoBehaviour::EditorSetup();
        Reset();
    }

protected:
    ComponentPool() = default;
    ComponentPool(const ComponentPool&) = default;

    void RemapReferences(const Engine::CloneMap& map) override {
        VexoBehaviour::RemapReferences(map);
        Prefab = map.Remap(Prefab);
        for (Engine::Ref<T>& element : Container) element = map.Remap(element);
    }

    std::vector<Engine::Ref<T>> Container;

private:
    void SetActive(int i, bool active) {
        if (T* element = Container[static_cast<std::size_t>(i)].Get()) element->Owner().SetActive(active);
    }

    // A plain copy of the template under the template's parent, at the template's local place.
    T* CloneTemplate() {
        T& prefab = *Prefab;
        T* clone = Engine::Instantiate(prefab, prefab.GetTransform().Parent(), false);
        if (clone != nullptr) clone->GetTransform().SetLocalPosition(prefab.GetTransform().LocalPosition());
        return clone;
    }
};

class BehaviourPool : public ComponentPool<Engine::Behaviour> {};
class ImagePool : public ComponentPool<Engine::Image> {};
class EdgeCollider2DPool : public ComponentPool<Engine::EdgeShape2D> {};
