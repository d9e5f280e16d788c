#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/ComponentSearch.h"
#include "Engine/objects/Object.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Host;
class Transform;
class RectangleTransform;
class Scene;
struct SceneRecord;

enum class TransformKind { Plain, Rect };

// A named node of a scene: a layer, its own active flag, exactly one transform (the first
// component) and further components in the order they were added. Objects live in a scene,
// in the kept-across-loads scene, or among the templates (outside every scene, no life cycle).
class SceneObject final : public Object {
public:
    // A new active object at the root of the active scene: of the scene being built while a
    // scene builder runs, and among the templates while a template builder runs. Works before
    // any scene was loaded too (the first loaded scene takes such objects over).
    static SceneObject* Create(std::string name = "Object", TransformKind kind = TransformKind::Plain);
    // A new active object as the last child of `parent`, in the parent's scene.
    static SceneObject* Create(std::string name, Transform& parent, TransformKind kind = TransformKind::Plain);

    ~SceneObject() override;

    void SetName(std::string name) { name_ = std::move(name); }

    int Layer() const { return layer_; }
    // 0..31; anything else is refused with an error in the log.
    void SetLayer(int layer);

    bool OwnActive() const { return activeSelf_; }
    bool ActiveInTree() const { return activeInHierarchy_; }
    // Activation wakes components that never woke and enables the enabled ones across the
    // subtree; deactivation disables them and stops their routines.
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    // The transform when it is a rect transform, else nullptr.
    RectangleTransform* GetRectangleTransform() const;

    // The owning scene; an invalid scene for templates.
    Scene GetScene() const;
    // The host it was made in, which runs it and its components for their whole life.
    Host& GetHost() const { return *host_; }
    bool IsTemplate() const;
    // Destroy was called and runs at the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued_; }
    // Its destruction is running (callbacks under way); it is gone once they are done.
    bool IsDestroying() const { return destroying_; }

    // Appends a new T. On an object active in the hierarchy it wakes (Awake, then OnEnable
    // when enabled) before this returns; otherwise it waits for the first activation.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const;

    // Look-ups by class or interface. Components being destroyed are never returned. The
    // children forms walk depth-first pre-order (the object, then each child's subtree in
    // order) and skip objects inactive in the hierarchy unless asked; the list forms clear
    // the caller's list first.
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The object itself, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The same look-ups with a type known at run time.
    Component* GetComponent(ComponentTest test) const;
    Component* GetComponentInChildren(ComponentTest test, bool includeInactive = false) const;
    void GetComponentsInChildren(ComponentTest test, bool includeInactive, std::vector<Component*>& out) const;
    Component* GetComponentInParent(ComponentTest test, bool includeInactive = false) const;

    // Calls `visit(component, context)` for each live component of the subtree in pre-order
    // until it answers true; answers whether one did.
    bool VisitSubtree(bool includeInactive, bool (*visit)(Component&, void*), void* context) const;

private:
    friend class Host;
    friend class SceneLoader;
    friend class Cloner;
    friend class Transform;
    friend class Component;
    friend class RootList;

    SceneObject(Host& host, std::string name, TransformKind kind);
    SceneObject(Host& host, std::string name, std::unique_ptr<Transform> transform);
    template <class T>
    static std::unique_ptr<Transform> NewTransform();

    static bool Usable(const Component& component) { return !component.destroying_; }
    void Attach(std::unique_ptr<Component> component, uint32_t callbacks, Component::CloneFunction clone);

    template <class T>
    static Component* CloneAs(const Component& source) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return new T(static_cast<const T&>(source));
        } else {
            (void)source;
            return nullptr; // never installed: see AddComponent
        }
    }

    std::vector<std::unique_ptr<Component>> components_;
    Host* host_ = nullptr;
    Transform* transform_ = nullptr;
    SceneRecord* scene_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool destroying_ = false;
    bool listedAsRoot_ = false;
    std::list<SceneObject*>::iterator rootSlot_{};
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform, made with it");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    // No clone function marks a class that cannot be copied, so Instantiate can refuse it.
    Attach(std::move(owned), Component::CallbackMaskOf<T>(), std::is_copy_constructible_v<T> ? &CloneAs<T> : nullptr);
    return component;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (!Usable(*component)) continue;
        if (T* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& component : components_) {
        if (!Usable(*component)) continue;
        if (T* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, &detail::FirstOf<T>, &found);
    return found;
}

template <class T>
void SceneObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    out.clear();
    VisitSubtree(includeInactive, &detail::AllOf<T>, &out);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(includeInactive, out);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    Component* found = GetComponentInParent(&IsComponentOf<T>, includeInactive);
    return found ? dynamic_cast<T*>(found) : nullptr;
}

// Component's forwarding look-ups.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace Engine
