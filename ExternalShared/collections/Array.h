#pragma once

#include "ExternalShared/collections/Errors.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace Vexo {

// The two words that stand right before element 0 of every Array. `length` is what the
// array reports as its length; a varying list rewrites it while it lends its buffer to a
// consumer that takes whole arrays. `type` is never touched by the collections.
struct ArrayHeader {
    std::uintptr_t type;
    std::uintptr_t length;
};

// A shared, fixed-length array with reference identity: copies of an Array are the same
// array (like a handle), an absent array (null) is distinct from an empty one, and two
// handles compare equal only when they refer to the same array. Element access through
// operator[] is unchecked so hot loops pay nothing; At() is the checked form.
template <class T> class Array {
    struct Block {
        std::atomic<std::size_t> refs;
        std::size_t capacity; // true element count, used to destroy the elements
        ArrayHeader header;
    };
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned element type");
    static_assert(sizeof(Block) % alignof(T) == 0, "elements must follow the header directly");

public:
    using value_type = T;

    Array() noexcept = default;
    Array(std::nullptr_t) noexcept {}

    // A new array of `length` default (zero or null) elements.
    explicit Array(int length) {
        if (length < 0) throw ArgumentOutOfRangeError("Array length must be non-negative.", "length");
        Allocate(static_cast<std::size_t>(length));
        Construct([&] { std::uninitialized_value_construct_n(data_, static_cast<std::size_t>(length)); });
    }

    // Note: Array<int>{3} is the one-element array {3}; Array<int>(3) has three elements.
    Array(std::initializer_list<T> items) {
        Allocate(items.size());
        Construct([&] { std::uninitialized_copy(items.begin(), items.end(), data_); });
    }

    // A new array holding a copy of count items.
    static Array CopyOf(const T* items, int count) {
        Array result(count < 0 ? 0 : count);
        std::copy_n(items, count < 0 ? 0 : count, result.data_);
        return result;
    }

    Array(const Array& other) noexcept : block_(other.block_), data_(other.data_) {
        if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Array(Array&& other) noexcept
        : block_(std::exchange(other.block_, nullptr)), data_(std::exchange(other.data_, nullptr)) {}
    Array& operator=(const Array& other) noexcept {
        Array(other).Swap(*this);
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        Array(std::move(other)).Swap(*this);
        return *this;
    }
    Array& operator=(std::nullptr_t) noexcept {
        Array().Swap(*this);
        return *this;
    }
    ~Array() { ReleaseBlock(); }

    void Swap(Array& other) noexcept {
        std::swap(block_, other.block_);
        std::swap(data_, other.data_);
    }

    // The reported length (the capacity of a list's buffer). An absent array has none.
    int Length() const {
        if (!block_) throw NullReferenceError();
        return static_cast<int>(block_->header.length);
    }

    // The reported length without the null check; 0 for an absent array.
    int LengthOrZero() const noexcept { return block_ ? static_cast<int>(block_->header.length) : 0; }

    T& operator[](int i) const noexcept { return data_[i]; }

    T& At(int i) const {
        if (!block_) throw NullReferenceError();
        if (i < 0 || static_cast<std::uintptr_t>(i) >= block_->header.length)
            throw IndexOutOfRangeError();
        return data_[i];
    }

    T* Data() const noexcept { return data_; }
    ArrayHeader* Header() const noexcept { return block_ ? &block_->header : nullptr; }

    // Iteration over the reported length; an absent array yields nothing.
    T* begin() const noexcept { return data_; }
    T* end() const noexcept { return block_ ? data_ + block_->header.length : data_; }

    explicit operator bool() const noexcept { return block_ != nullptr; }
    bool IsNull() const noexcept { return block_ == nullptr; }

    friend bool operator==(const Array& a, const Array& b) noexcept { return a.block_ == b.block_; }
    friend bool operator==(const Array& a, std::nullptr_t) noexcept { return a.block_ == nullptr; }

private:
    void Allocate(std::size_t length) {
        void* raw = ::operator new(sizeof(Block) + length * sizeof(T));
        block_ = ::new (raw) Block{{1}, 0, ArrayHeader{0, length}};
        data_ = reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(raw) + sizeof(Block));
    }

    template <class F> void Construct(F&& fill) {
        try {
            fill();
        } catch (...) {
            ::operator delete(static_cast<void*>(block_));
            block_ = nullptr;
            data_ = nullptr;
            throw;
        }
        block_->capacity = block_->header.length;
    }

    void ReleaseBlock() noexcept {
        if (!block_) return;
        if (block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::destroy_n(data_, block_->capacity);
            block_->~Block();
            ::operator delete(static_cast<void*>(block_));
        }
        block_ = nullptr;
        data_ = nullptr;
    }

    Block* block_ = nullptr;
    T* data_ = nullptr;
};

} // namespace Vexo
