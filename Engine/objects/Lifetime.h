#pragma once

#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"

#include <string>
#include <type_traits>

namespace Engine {

class Object;
class SceneObject;
class Component;
class Transform;

// Destroys at the end of the current frame: until then the object still counts as alive.
// Then its subtree gets OnDisable (enabled ones) and OnDestroy (woken ones), leaves its
// parent and scene, and every Ref to it equals none. nullptr and dead objects are ignored.
void Destroy(Object* object);
// The same, at once.
void DestroyNow(Object* object);

template <class T>
void Destroy(const Ref<T>& object) {
    Destroy(dynamic_cast<Object*>(object.Get()));
}
template <class T>
void DestroyNow(const Ref<T>& object) {
    DestroyNow(dynamic_cast<Object*>(object.Get()));
}

// Deep copy of a template or a live object: every component copied by its copy constructor,
// then `RemapReferences` on each copy. The copy keeps the source's active flags, is named
// source name + "(Clone)", lands at the root of the active scene (or under `parent`) and its
// active components wake before this returns. Answers nullptr (with a log error) when a
// component cannot be copied.
SceneObject* Instantiate(const SceneObject& source);
// Under `parent`; keeps the source's world placement when `keepWorld`, else its local values.
SceneObject* Instantiate(const SceneObject& source, Transform* parent, bool keepWorld = false);
SceneObject* Instantiate(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

// Clones the component's object and answers the copy of that component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool keepWorld = false);

// The suffix of a plain clone's name.
inline constexpr const char* kCloneSuffix = "(Clone)";

} // namespace Engine

#include "Engine/objects/SceneObject.h"

namespace Engine {

Component* CloneCounterpart(const Component& source, SceneObject* cloneRoot);

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent, bool keepWorld) {
    SceneObject* copy = Instantiate(component.Owner(), parent, keepWorld);
    return copy ? dynamic_cast<T*>(CloneCounterpart(component, copy)) : nullptr;
}

} // namespace Engine
