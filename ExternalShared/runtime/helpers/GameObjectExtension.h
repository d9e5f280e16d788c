#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Walks and searches of a scene object's hierarchy and component look-ups and replacement.
// Searches answer nullptr rather than failing; only FindParentWithName throws. Walking a
// transform's children visits every direct child in order, active or not.
namespace Vexo::Extensions::GameObjectExtension {

// Sets the layer of the object and of every descendant, parents before children; nothing
// for nullptr.
void SetLayerRecursively(Engine::SceneObject* object, int newLayer);
// Calls `callback` on `transform`, then on every descendant, parents before children.
void ForEach(Engine::Transform& transform, const std::function<void(Engine::Transform&)>& callback);

// The nearest strict ancestor carrying a component that passes `test`, or nullptr.
Engine::SceneObject* FindParentOfType(const Engine::SceneObject* object, Engine::ComponentTest test);
// The object itself when it passes; else the child of the nearest passing ancestor on the
// path up from the object; nullptr when no ancestor passes.
Engine::SceneObject* FindGameObjectParentOfType(Engine::SceneObject* object, Engine::ComponentTest test);
template <class T> Engine::SceneObject* FindParentOfType(const Engine::SceneObject* object) {
    return FindParentOfType(object, &Engine::IsComponentOf<T>);
}
template <class T> Engine::SceneObject* FindGameObjectParentOfType(Engine::SceneObject* object) {
    return FindGameObjectParentOfType(object, &Engine::IsComponentOf<T>);
}

// The nearest object, the object itself first, whose name contains `name`. Throws
// std::runtime_error when none on the way up does.
Engine::SceneObject* FindParentWithName(Engine::SceneObject* object, std::string_view name);

// `count` plus two for every ancestor: the depth unit of the layout code that uses it.
int Depth(const Engine::SceneObject& object, int count = 0);

// Destroys `component` (at the end of the frame) when it is alive; the object is not used.
void TryDestroyComponent(Engine::SceneObject* object, Engine::Component* component);
template <class T> void TryDestroyComponent(Engine::SceneObject* object) {
    if (object == nullptr) return;
    if (T* found = object->GetComponent<T>()) Engine::Destroy(found);
}

// Depth first through the children in order until a match is known; a later direct child
// with the name then still replaces the match, but no further subtree is searched.
Engine::Transform* GetFirstChildByNameRecursive(Engine::Transform& transform, std::string_view childName);

// A new T on the parent's object; nullptr for a root transform.
template <class T> T* AddComponentInParent(Engine::Transform& transform) {
    Engine::Transform* parent = transform.Parent();
    return parent ? parent->Owner().AddComponent<T>() : nullptr;
}

// The object's T, or a new one added to it.
template <class T> T* CastOrGetOrAddComponent(Engine::SceneObject& object) {
    if (T* found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
}
// `checkObject` itself when it is a T; as above when it is missing; otherwise `checkObject`
// is destroyed and a new T added.
template <class T> T* CastOrGetOrAddComponent(Engine::SceneObject& object, Engine::Component* checkObject) {
    if (!Engine::Object::IsAlive(checkObject)) return CastOrGetOrAddComponent<T>(object);
    if (T* cast = dynamic_cast<T*>(checkObject)) return cast;
    Engine::Destroy(checkObject);
    return object.AddComponent<T>();
}

namespace detail {
template <class T> T* FindUpwards(const Engine::Transform* from) {
    for (const Engine::Transform* at = from; at != nullptr; at = at->Parent()) {
        if (T* found = at->Owner().GetComponent<T>()) return found;
    }
    return nullptr;
}
} // namespace detail

// The first T on the object or, going up, on its nearest ancestor that has one.
template <class T> T* GetComponentInParentOrSelf(const Engine::SceneObject* object) {
    return object ? detail::FindUpwards<T>(&object->GetTransform()) : nullptr;
}
// The same for an interface the component implements.
template <class T> T* GetInterfaceInParentOrSelf(const Engine::SceneObject* object) {
    return GetComponentInParentOrSelf<T>(object);
}
// The first T on a strict ancestor, nearest first.
template <class T> T* GetComponentInParents(const Engine::SceneObject& object) {
    return detail::FindUpwards<T>(object.GetTransform().Parent());
}
// The object's component that implements the interface T.
template <class T> T* GetInterface(const Engine::SceneObject& object) { return object.GetComponent<T>(); }

// Every T of the hierarchy (inactive objects only when asked) sitting on a direct child, in
// hierarchy order.
template <class T>
std::vector<T*> GetComponentsInImmmediateChildren(const Engine::SceneObject& object,
                                                  bool includeInactive = false) {
    std::vector<T*> all = object.GetComponentsInChildren<T>(includeInactive);
    std::vector<T*> direct;
    const Engine::Transform* self = &object.GetTransform();
    for (T* component : all) {
        if (component->GetTransform().Parent() == self) direct.push_back(component);
    }
    return direct;
}
template <class T>
T* GetComponentInImmmediateChildren(const Engine::SceneObject& object, bool includeInactive = false) {
    std::vector<T*> direct = GetComponentsInImmmediateChildren<T>(object, includeInactive);
    return direct.empty() ? nullptr : direct.front();
}

// Appends, for each child in order, the child's T when it has one, then recurses. Walks
// the transforms itself, so it sees inactive children and works on templates too.
template <class T>
std::vector<T*>& FindComponentsInPrefab(std::vector<T*>& list, const Engine::Transform& transform) {
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        Engine::Transform& child = *transform.GetChild(i);
        if (T* found = child.Owner().GetComponent<T>()) list.push_back(found);
        FindComponentsInPrefab(list, child);
    }
    return list;
}
// A new list: the transform's own T first, then its descendants' as above.
template <class T> std::vector<T*> FindComponentsInPrefab(const Engine::Transform& transform) {
    std::vector<T*> list;
    if (T* own = transform.Owner().GetComponent<T>()) list.push_back(own);
    FindComponentsInPrefab(list, transform);
    return list;
}

} // namespace Vexo::Extensions::GameObjectExtension
