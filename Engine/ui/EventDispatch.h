#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

namespace Engine {

// The first enabled component of `object` that handles T (a component that is not a behaviour
// counts as enabled), or nullptr.
template <class T> T* HandlerOn(const SceneObject& object) {
    if (!object.ActiveInTree()) return nullptr;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        auto* handler = dynamic_cast<T*>(component);
        if (handler == nullptr) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component);
            behaviour && !behaviour->IsActiveAndEnabled())
            continue;
        return handler;
    }
    return nullptr;
}

// The nearest object from `object` up to the root with a handler of T.
template <class T> SceneObject* HandlerObjectUp(SceneObject* object) {
    for (Transform* at = object ? &object->GetTransform() : nullptr; at != nullptr; at = at->Parent()) {
        if (HandlerOn<T>(at->Owner())) return &at->Owner();
    }
    return nullptr;
}

// Calls `call(handler)` on `object`'s handler of T; answers whether there was one.
template <class T, class Call> bool Execute(SceneObject* object, Call call) {
    if (object == nullptr) return false;
    T* handler = HandlerOn<T>(*object);
    if (handler == nullptr) return false;
    call(*handler);
    return true;
}

// Sends to the nearest handler from `object` upwards; answers the object that took it.
template <class T, class Call> SceneObject* ExecuteUp(SceneObject* object, Call call) {
    SceneObject* target = HandlerObjectUp<T>(object);
    if (target != nullptr) Execute<T>(target, call);
    return target;
}

} // namespace Engine
