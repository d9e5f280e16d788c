#pragma once

#include <string>
#include <utility>

// Helpers on any value or reference.
namespace GenericExtension {

template <class T, class A> void After(T&& object, A&& action) { action(std::forward<T>(object)); }

// "null" for an absent pointer or handle, else "not null".
template <class T> std::string PrintIsNull(const T& reference) {
    return reference == nullptr ? "null" : "not null";
}

} // namespace GenericExtension
