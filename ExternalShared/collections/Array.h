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
//
// The handle carries the number of elements the block was made with, and the reported length
// never exceeds it: a header rewritten past the allocation cannot lead a loop outside it, and
// the optimiser sees every loop bounded by a value it can follow rather than by a word in the
// block that any call might have changed.
template <class T> class Array {
    struct Block {
        std::atomic<std::size_t> refs;
        std::size_t capacity; // true element count, used to destroy the elements
        ArrayHeader header;
    };
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned element type");
    static_assert(sizeof(Block) % alignof(T) == 0, "elements must follow the header directly");
    static_assert(offsetof(Block, header) + sizeof(ArrayHeader) == sizeof(Block),
                  "the header ends the block");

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

    Array(const Array& other) noexcept
        : block_(other.block_), data_(other.data_), capacity_(other.capacity_) {
        if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Array(Array&& other) noexcept
        : block_(std::exchange(other.block_, nullptr)), data_(std::exchange(other.data_, nullptr)),
          capacity_(std::exchange(other.capacity_, 0)) {}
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
    // Always inline, also on unwinding paths, where the compiler would otherwise call it with
    // the handle's address: that one call makes a list holding the handle count as escaped in
    // the whole function, and its fields are then stored and reloaded around every element.
    [[gnu::always_inline]] ~Array() {
        if (block_) Drop(block_, data_);
    }

    void Swap(Array& other) noexcept {
        std::swap(block_, other.block_);
        std::swap(data_, other.data_);
        std::swap(capacity_, other.capacity_);
    }

    // The reported length (the capacity of a list's buffer). An absent array has none.
    int Length() const {
        if (!block_) ThrowNull();
        return static_cast<int>(Count());
    }

    // The reported length without the null check; 0 for an absent array.
    int LengthOrZero() const noexcept { return block_ ? static_cast<int>(Count()) : 0; }

    // Whether slot i lies inside the reported length (what Length() gives; false for an absent
    // array). The header is read through the element pointer, so a loop of appends needs
    // neither the block pointer nor a test of it, and one comparison decides.
    bool HasSlot(int i) const noexcept {
        if (capacity_ == 0) return false;
        const std::uintptr_t reported =
            reinterpret_cast<const ArrayHeader*>(reinterpret_cast<const unsigned char*>(data_) -
                                                 sizeof(ArrayHeader))
                ->length;
        return static_cast<std::size_t>(i) < std::min<std::size_t>(reported, capacity_);
    }

    T& operator[](int i) const noexcept { return data_[i]; }

    T& At(int i) const {
        if (!block_) ThrowNull();
        if (i < 0 || static_cast<std::size_t>(i) >= Count()) ThrowIndex();
        return data_[i];
    }

    T* Data() const noexcept { return data_; }
    ArrayHeader* Header() const noexcept { return block_ ? &block_->header : nullptr; }

    // Iteration over the reported length; an absent array yields nothing.
    T* begin() const noexcept { return data_; }
    T* end() const noexcept { return block_ ? data_ + Count() : data_; }

    explicit operator bool() const noexcept { return block_ != nullptr; }
    bool IsNull() const noexcept { return block_ == nullptr; }

    friend bool operator==(const Array& a, const Array& b) noexcept { return a.block_ == b.block_; }
    friend bool operator==(const Array& a, std::nullptr_t) noexcept { return a.block_ == nullptr; }

private:
    // The throws stay out of line so that the checked accessors are small enough to be inlined
    // everywhere: a loop bound the optimiser cannot follow leaves it guessing at the bounds.
    [[noreturn, gnu::noinline, gnu::cold]] static void ThrowNull() { throw NullReferenceError(); }
    [[noreturn, gnu::noinline, gnu::cold]] static void ThrowIndex() { throw IndexOutOfRangeError(); }

    void Allocate(std::size_t length) {
        void* raw = ::operator new(sizeof(Block) + length * sizeof(T));
        block_ = ::new (raw) Block{{1}, 0, ArrayHeader{0, length}};
        data_ = reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(raw) + sizeof(Block));
        capacity_ = length;
    }

    // The reported length, at most the elements made.
    std::size_t Count() const noexcept {
        const std::uintptr_t reported = block_->header.length;
        return reported < capacity_ ? static_cast<std::size_t>(reported) : capacity_;
    }

    template <class F> void Construct(F&& fill) {
        try {
            fill();
        } catch (...) {
            ::operator delete(static_cast<void*>(block_));
            block_ = nullptr;
            data_ = nullptr;
            capacity_ = 0;
            throw;
        }
        block_->capacity = capacity_;
    }

    void ReleaseBlock() noexcept {
        if (!block_) return;
        Drop(block_, data_);
        block_ = nullptr;
        data_ = nullptr;
        capacity_ = 0;
    }

    // Given the block and not the handle, so that no handle's address goes to it.
    static void Drop(Block* block, T* data) noexcept {
        if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::destroy_n(data, block->capacity);
            block->~Block();
            ::operator delete(static_cast<void*>(block));
        }
    }

    Block* block_ = nullptr;
    T* data_ = nullptr;
    std::size_t capacity_ = 0; // elements made, the same in every handle of the block
};

} // namespace Vexo
