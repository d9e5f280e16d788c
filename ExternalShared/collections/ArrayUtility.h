#pragma once

#include "ExternalShared/collections/Array.h"
#include "ExternalShared/collections/Errors.h"

#include <algorithm>
#include <utility>

// Array editing through a reference to the array variable: every change of length puts a
// new array into the variable. A null array counts as an empty one.
namespace ArrayUtility {

namespace detail {
template <class T> int LengthOf(const Vexo::Array<T>& array) { return array ? array.Length() : 0; }
} // namespace detail

template <class T> void Resize(Vexo::Array<T>& array, int newSize) {
    Vexo::Array<T> resized(newSize);
    std::copy_n(array.Data(), std::min(newSize, detail::LengthOf(array)), resized.Data());
    array = std::move(resized);
}

template <class T> void Add(Vexo::Array<T>& array, T element) {
    const int length = detail::LengthOf(array);
    Resize(array, length + 1);
    array[length] = std::move(element);
}

template <class T> void AddRange(Vexo::Array<T>& array, const Vexo::Array<T>& elements) {
    const Vexo::Array<T> source = elements; // may be the array itself
    const int length = detail::LengthOf(array);
    Resize(array, length + source.Length());
    std::copy_n(source.Data(), source.Length(), array.Data() + length);
}

// Positions outside [0, length] are refused and the array stays as it was.
template <class T> void Insert(Vexo::Array<T>& array, int index, T element) {
    const int length = detail::LengthOf(array);
    if (index > length || index < 0)
        throw Vexo::ArgumentOutOfRangeError("Argument is out of range!", "index");
    Vexo::Array<T> inserted(length + 1);
    std::copy_n(array.Data(), index, inserted.Data());
    inserted[index] = std::move(element);
    std::copy(array.Data() + index, array.Data() + length, inserted.Data() + index + 1);
    array = std::move(inserted);
}

template <class T> void RemoveAt(Vexo::Array<T>& array, int index) {
    array.At(index) = T{};
    const int length = array.Length();
    std::move(array.Data() + index + 1, array.Data() + length, array.Data() + index);
    Resize(array, length - 1);
}

template <class T> void Remove(Vexo::Array<T>& array, const T& element) {
    const int length = detail::LengthOf(array);
    for (int i = 0; i < length; ++i) {
        if (array[i] == element) {
            RemoveAt(array, i);
            return;
        }
    }
}

// Keeps the non-matching elements in order, then shrinks to the kept count.
template <class T, class P> void RemoveAll(Vexo::Array<T>& array, P&& predicate) {
    const int length = detail::LengthOf(array);
    int kept = 0;
    for (int i = 0; i < length; ++i) {
        if (!predicate(array[i])) {
            if (kept != i) array[kept] = std::move(array[i]);
            ++kept;
        }
    }
    std::fill(array.Data() + kept, array.Data() + length, T{});
    if (kept != length) Resize(array, kept);
}

} // namespace ArrayUtility
