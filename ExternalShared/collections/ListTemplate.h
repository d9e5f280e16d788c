#pragma once

#include "ExternalShared/collections/Array.h"

#include <algorithm>
#include <utility>

namespace Vexo::DataStructures {

// The plain array list under the scene-object pools. It always has an array; subclasses
// read and write `array` and `size` directly. Every list trimmed to nothing shares one
// empty array per element type.
template <class T> class ListTemplate {
protected:
    Vexo::Array<T> array;
    static inline Vexo::Array<T> emptyArray = Vexo::Array<T>(0);
    static constexpr int _defaultCapacity = 4;
    int size = 0;

public:
    ListTemplate() : array(0) {}
    virtual ~ListTemplate() = default;

    int Count() const { return size; }

    void Add(T item) {
        if (size == Capacity()) Grow();
        array[size] = std::move(item);
        ++size;
    }

    // Checked against the array's bounds, not against Count.
    T& operator[](int index) const { return array.At(index); }
    T& Item(int index) const { return array.At(index); }

    void Clear() {
        if (size <= 0) return;
        std::fill_n(array.Data(), size, T{});
        size = 0;
    }

    // Trims when fewer than 90 % of the slots are in use.
    void TrimExcess() {
        const int threshold = static_cast<int>(static_cast<double>(Capacity()) * 0.9);
        if (size < threshold) SetCapacity(size);
    }

    void Trim() {
        if (size < Capacity()) SetCapacity(size);
    }

private:
    int Capacity() const { return array.Length(); }

    void SetCapacity(int value) {
        if (value == Capacity()) return;
        if (value <= 0) {
            array = emptyArray;
            return;
        }
        Vexo::Array<T> replacement(value);
        if (size > 0) std::copy_n(array.Data(), std::min(size, value), replacement.Data());
        array = std::move(replacement);
    }

    void Grow() {
        const long long capacity = Capacity();
        const long long grown = std::max(capacity == 0 ? _defaultCapacity : capacity * 2, size + 1LL);
        if (grown > (1LL << 30)) throw Vexo::ArgumentOutOfRangeError("Capacity too large.", "capacity");
        SetCapacity(static_cast<int>(grown));
    }
};

} // namespace Vexo::DataStructures
