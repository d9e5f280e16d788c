/*
 * Walks the transform tree upwards to find ancestors and downwards to apply a callback or find a
 * child by name. The downward walks recurse, and SetLayerRecursively is built on ForEach.
 */
#include "ExternalShared/runtime/helpers/GameObjectExtension.h"

#include <stdexcept>

namespace Vexo::Extensions::GameObjectExtension {

using Engine::SceneObject;
using Engine::Transform;

void SetLayerRecursively(SceneObject* object, int newLayer) {
    if (object == nullptr) return;
    ForEach(object->GetTransform(), [newLayer](Transform& at) { at.Owner().SetLayer(newLayer); });
}

void ForEach(Transform& transform, const std::function<void(Transform&)>& callback) {
    // Runs before the child count is read, so children that the callback adds here are walked too.
    callback(transform);
    // By index: the callback may reparent or add children.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        ForEach(*transform.GetChild(i), callback);
}

SceneObject* FindParentOfType(const SceneObject* object, Engine::ComponentTest test) {
    if (object == nullptr) return nullptr;
    for (Transform* at = object->GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        if (at->Owner().GetComponent(test) != nullptr) return &at->Owner();
    }
    return nullptr;
}

SceneObject* FindGameObjectParentOfType(SceneObject* object, Engine::ComponentTest test) {
    if (object == nullptr) return nullptr;
    if (object->GetComponent(test) != nullptr) return object;
    // Stays one step below the ancestor being tested, so the branch under the match can be
    // returned. For a path R > A > B starting at B, where only R passes, the result is A.
    for (Transform* below = &object->GetTransform(); below->Parent() != nullptr; below = below->Parent()) {
        if (below->Parent()->Owner().GetComponent(test) != nullptr) return &below->Owner();
    }
    return nullptr;
}

SceneObject* FindParentWithName(SceneObject* object, std::string_view name) {
    if (object == nullptr) throw std::invalid_argument("FindParentWithName needs an object");
    for (Transform* at = &object->GetTransform(); at != nullptr; at = at->Parent()) {
        // Matches any part of the name, case included; an empty name matches the starting object
        // at once.
        if (at->Owner().Name().find(name) != std::string::npos) return &at->Owner();
    }
    std::string message = "No ";
    message += name;
    message += "found in parents name. ";
    message += object->Name();
    throw std::runtime_error(message);
}

int Depth(const SceneObject& object, int count) {
    // With two ancestors and a count of 1, the result is 1 + 2 + 2 = 5.
    for (const Transform* at = object.GetTransform().Parent(); at != nullptr; at = at->Parent())
        count += 2;
    return count;
}

void TryDestroyComponent(SceneObject* object, Engine::Component* component) {
    (void)object;
    if (Engine::Object::IsAlive(component)) Engine::Destroy(component);
}

Transform* GetFirstChildByNameRecursive(Transform& transform, std::string_view childName) {
    Transform* found = nullptr;
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        // Has no test for an earlier match, so the last direct child with the name wins, even over
        // a deeper match found before it.
        if (child->Owner().Name() == childName) found = child;
        if (found == nullptr) found = GetFirstChildByNameRecursive(*child, childName);
    }
    return found;
}

} // namespace Vexo::Extensions::GameObjectExtension
