#pragma once

#include "Engine/objects/Object.h"
#include "Engine/objects/Ref.h"

#include <string>
#include <type_traits>
#include <utility>

// Helpers on any value or reference.
namespace GenericExtension {

template <class T, class A> void After(T&& object, A&& action) { action(std::forward<T>(object)); }

// "null" for an absent pointer or handle, else "not null".
template <class T> std::string PrintIsNull(const T& reference) {
    return reference == nullptr ? "null" : "not null";
}

// "null" when the engine object is none or already destroyed, else its name.
template <class T> std::string NameOrNull(const Engine::Ref<T>& object) {
    const T* alive = object.Get();
    return alive != nullptr ? alive->Name() : "null";
}
// A raw pointer can only be checked while the engine still holds the object's memory (until
// the end of the frame that destroyed it); anything kept longer should be a Ref.
template <class T>
    requires std::is_base_of_v<Engine::Object, T>
std::string NameOrNull(const T* object) {
    return Engine::Object::IsAlive(object) ? object->Name() : "null";
}

} // namespace GenericExtension
