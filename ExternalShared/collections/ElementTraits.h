#pragma once

#include "ExternalShared/collections/Errors.h"

#include <cstddef>
#include <type_traits>
#include <vector>

// How the collections compare elements: by the element type's own equality (exact for the
// engine's vectors and colours, identity for pointers), and, where a list must refuse the
// very same object twice, by the pointee's identity.
namespace Vexo::Elements {

template <class T> bool Equal(const T& a, const T& b) { return a == b; }

template <class T>
concept SharedHandle = requires(const T& v) {
    v.get();
};
// Engine object handles: the id names the object even after it is destroyed.
template <class T>
concept EngineHandle = requires(const T& v) {
    v.Get();
    v.Id();
};

template <class T> bool SameObject(const T& a, const T& b) {
    if constexpr (EngineHandle<T>) {
        return a.Id() == b.Id();
    } else if constexpr (SharedHandle<T>) {
        return a.get() == b.get();
    } else {
        return a == b;
    }
}

// An item of a platform list, with the list's own out-of-range error.
template <class T> const T& CheckedItem(const std::vector<T>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) {
        throw ArgumentOutOfRangeError(
            "The index is outside the collection.",
            "index");
    }
    return list[static_cast<std::size_t>(i)];
}

} // namespace Vexo::Elements
