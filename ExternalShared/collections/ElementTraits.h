#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

// How the collections compare elements: value types (numbers, vectors, colours) by exact
// equality of every component, object elements (pointers and handles) by the pointee's
// identity, anything else by its own operator==.
namespace Vexo::Elements {

template <class T>
concept FourComponents = requires(const T& v) {
    v.x;
    v.y;
    v.z;
    v.w;
};
template <class T>
concept ThreeComponents = !FourComponents<T> && requires(const T& v) {
    v.x;
    v.y;
    v.z;
};
template <class T>
concept TwoComponents = !FourComponents<T> && !ThreeComponents<T> && requires(const T& v) {
    v.x;
    v.y;
};
template <class T>
concept ColorComponents = requires(const T& v) {
    v.r;
    v.g;
    v.b;
    v.a;
};
template <class T>
concept HandleLike = requires(const T& v) { v.get(); };
// Engine object handles: the id names the object even after it is destroyed.
template <class T>
concept EngineHandle = requires(const T& v) {
    v.Get();
    v.Id();
};

// Exact equality; vector types of an engine may define an approximate operator==, which
// a search must not use.
template <class T>
bool Equal(const T& a, const T& b) {
    if constexpr (ColorComponents<T>) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    } else if constexpr (FourComponents<T>) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    } else if constexpr (ThreeComponents<T>) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    } else if constexpr (TwoComponents<T>) {
        return a.x == b.x && a.y == b.y;
    } else {
        return a == b;
    }
}

// The same object: pointers and shared handles by address, others by equality.
template <class T>
bool SameObject(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>) {
        return a == b;
    } else if constexpr (EngineHandle<T>) {
        return a.Id() == b.Id();
    } else if constexpr (HandleLike<T>) {
        return a.get() == b.get();
    } else {
        return Equal(a, b);
    }
}

} // namespace Vexo::Elements
