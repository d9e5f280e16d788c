#pragma once

#include "ExternalShared/collections/Array.h"
#include "ExternalShared/collections/ElementTraits.h"
#include "ExternalShared/collections/Errors.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>

// Three-way comparer object for BufferedList::Sort.
template <class T> class IComparer {
public:
    virtual ~IComparer() = default;
    virtual int Compare(const T& a, const T& b) const = 0;
};

// The growable array list every hot path runs on. `Buffer` (its length is the capacity)
// and `Length` are public so callers loop over Buffer[0 .. Length) directly; the capacity
// survives clearing, so a list cleared and refilled every frame stops allocating once it
// has reached its working size. Vacated slots always get the default value so they never
// keep a removed object alive. Copying is disabled: a copy would share the buffer.
template <class T> class BufferedList {
public:
    using value_type = T;
    using Predicate = std::function<bool(const T&)>;
    using Comparison = std::function<int(const T&, const T&)>;

    static constexpr int MinimumBufferSize = 4;

    Vexo::Array<T> Buffer;
    int Length = 0;

private:
    Vexo::Array<Vexo::Array<T>> approximateBuffers;

public:
    static constexpr int ApproximateBufferLevels = 17;

    BufferedList() = default;

    // capacity >= 0: an array of exactly that many slots (0 gives an empty array);
    // a negative capacity leaves the list without an array.
    explicit BufferedList(int capacity) {
        if (capacity >= 0) Buffer = Vexo::Array<T>(capacity);
    }

    // A sized collection gives an array of exactly its count; any other sequence is
    // appended item by item into an array of MinimumBufferSize.
    template <std::ranges::input_range R>
    requires(!std::derived_from<std::remove_cvref_t<R>, BufferedList> &&
             std::convertible_to<std::ranges::range_reference_t<R>, T>) explicit BufferedList(R&& items) {
        if constexpr (std::ranges::sized_range<R>) {
            const int count = static_cast<int>(std::ranges::size(items));
            Buffer = Vexo::Array<T>(count);
            int i = 0;
            for (auto&& item : items)
                Buffer[i++] = item;
            Length = count;
        } else {
            Buffer = Vexo::Array<T>(MinimumBufferSize);
            for (auto&& item : items)
                Add(item);
        }
    }

    BufferedList(const BufferedList&) = delete;
    BufferedList& operator=(const BufferedList&) = delete;
    BufferedList(BufferedList&& other) noexcept
        : Buffer(std::move(other.Buffer)), Length(std::exchange(other.Length, 0)),
          approximateBuffers(std::move(other.approximateBuffers)) {}
    BufferedList& operator=(BufferedList&& other) noexcept {
        Buffer = std::move(other.Buffer);
        Length = std::exchange(other.Length, 0);
        approximateBuffers = std::move(other.approximateBuffers);
        return *this;
    }
    // Inline for the reason given at ~Array: a local list stays in registers.
    [[gnu::always_inline]] virtual ~BufferedList() = default;

    // ---- construction and release ----

    void Release() {
        Buffer = nullptr;
        Length = 0;
    }

    void Trim() {
        if (Length > 0) {
            Resize(Length);
        } else {
            Buffer = nullptr;
        }
    }

    // Resets the whole capacity, not only [0, Length), and keeps the array.
    void Clear() {
        if (!Buffer) return;
        std::fill_n(Buffer.Data(), Buffer.Length(), T{});
        Length = 0;
    }

    // ---- access ----

    // Checked against the array's bounds only: slots at or beyond Length are reachable.
    T& operator[](int i) const { return Buffer.At(i); }
    T& Item(int i) const { return Buffer.At(i); }

    T& Last() const { return Buffer.At(Length - 1); }

    // The live buffer itself (its length is the capacity; may be absent).
    Vexo::Array<T> ToArray() const { return Buffer; }

    Vexo::Array<T> ToArrayExact() const {
        Vexo::Array<T> result(Length);
        if (Length > 0) std::copy_n(Buffer.Data(), Length, result.Data());
        return result;
    }

    // A reused array of the next power of two at or above Length; it belongs to the list and
    // is overwritten by the next call of the same size class.
    Vexo::Array<T> ToApproximateArray() {
        if (Length <= 0) return nullptr;
        const int level = std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(Length - 1))));
        if (level >= ApproximateBufferLevels) return ToArray();
        if (!approximateBuffers) approximateBuffers = Vexo::Array<Vexo::Array<T>>(ApproximateBufferLevels);
        Vexo::Array<T>& slot = approximateBuffers[level];
        if (!slot) slot = Vexo::Array<T>(1 << level);
        std::copy_n(Buffer.Data(), Length, slot.Data());
        std::fill(slot.Data() + Length, slot.Data() + (1 << level), T{});
        return slot;
    }

    // ---- adding ----

    void Add(T item) {
        const int length = Length; // a local: storing an int element could alias the field
        if (!Buffer.HasSlot(length)) [[unlikely]] {
            // A Length that a caller set beyond the array: the store would fall outside it.
            if (Buffer && length != Buffer.LengthOrZero()) ThrowOutside();
            Buffer = Grown(Buffer.Data(), length, Buffer.LengthOrZero());
            if (!Buffer.HasSlot(length)) ThrowOutside();
        }
        Buffer[length] = std::move(item);
        Length = length + 1;
    }

    void AddRange(const Vexo::Array<T>& items) {
        if (!items) throw Vexo::NullReferenceError();
        AddRange(items, items.Length());
    }

    void AddRange(const Vexo::Array<T>& items, int length) {
        if (!items) throw Vexo::NullReferenceError();
        if (length < 0 || length > items.Length()) throw Vexo::IndexOutOfRangeError();
        // Adding the list's own buffer: hold the old array so growth cannot free the source.
        const Vexo::Array<T> keep = items == Buffer ? items : Vexo::Array<T>();
        const T* source = items.Data();
        if (static_cast<long long>(Length) + length > (1LL << 30))
            throw Vexo::ArgumentOutOfRangeError("Capacity too large.", "length");
        MakeLargerThan(Length + length);
        std::copy_n(source, length, Buffer.Data() + Length);
        Length += length;
    }

    // An index at or past the end appends; a negative one is an error.
    void Insert(int index, T item) {
        if (index < 0) throw Vexo::IndexOutOfRangeError();
        if (!Buffer || Length == Buffer.Length()) Allocate();
        if (index >= Length) {
            Add(std::move(item));
            return;
        }
        std::move_backward(Buffer.Data() + index, Buffer.Data() + Length, Buffer.Data() + Length + 1);
        Buffer[index] = std::move(item);
        ++Length;
    }

    void Push(T obj) { Add(std::move(obj)); }

    // Grows to the smallest power of two at or above max(Length, 4, numberOfElements);
    // never shrinks.
    void MakeLargerThan(int numberOfElements) {
        const int target = std::max({Length, MinimumBufferSize, numberOfElements});
        if (target > (1 << 30))
            throw Vexo::ArgumentOutOfRangeError("Capacity too large.", "numberOfElements");
        if (Buffer && Buffer.Length() >= target) return;
        Resize(static_cast<int>(std::bit_ceil(static_cast<unsigned>(target))));
    }

    // ---- searching and removing ----

    int IndexOf(const T& item) const {
        if (!Buffer) return -1;
        for (int i = 0; i < Length; ++i) {
            if (Vexo::Elements::Equal(Buffer[i], item)) return i;
        }
        return -1;
    }

    bool Contains(const T& item) const { return Buffer && IndexOf(item) != -1; }

    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

    void RemoveAt(int index) {
        if (!Buffer || index < 0 || index >= Length) return;
        Shift(index, -1);
    }

    // Removes every match in one stable pass; returns how many went.
    int RemoveAll(const Predicate& match) {
        if (!match || !Buffer || Length < 1) return 0;
        int removed = 0;
        for (int i = 0; i < Length; ++i) {
            if (match(Buffer[i])) {
                ++removed;
            } else if (removed > 0) {
                Buffer[i - removed] = std::move(Buffer[i]);
            }
        }
        if (removed > 0) {
            std::fill(Buffer.Data() + Length - removed, Buffer.Data() + Length, T{});
            Length -= removed;
        }
        return removed;
    }

    // The former last item, or the default value on an empty list.
    T Pop() {
        if (!Buffer || Length == 0) return T{};
        --Length;
        T item = std::move(Buffer[Length]);
        Buffer[Length] = T{};
        return item;
    }

    // ---- sorting ----

    // An absent comparer uses the element type's own ordering; equal items may move. A
    // caller's comparer goes through a heap sort, which stays inside [0, Length) even when the
    // comparer is not a consistent ordering (never 0 for equal items, NaN keys): the
    // partitioning sort would then run past the ends of the array.
    void Sort(const IComparer<T>* comparer) {
        if (!Buffer) return;
        T* first = Buffer.Data();
        if (comparer) {
            const auto less = [comparer](const T& a, const T& b) { return comparer->Compare(a, b) < 0; };
            std::make_heap(first, first + Length, less);
            std::sort_heap(first, first + Length, less);
        } else if constexpr (std::totally_ordered<T>) {
            std::sort(first, first + Length);
        } else {
            if (Length > 1) throw Vexo::InvalidOperationError("The element type has no default ordering.");
        }
    }

    // Stable exchange sort by adjacent passes: only a strictly positive result swaps.
    void Sort(const Comparison& comparison) {
        if (Length < 2) return;
        if (!comparison) throw Vexo::NullReferenceError();
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int i = 1; i < Length; ++i) {
                if (comparison(Buffer[i - 1], Buffer[i]) > 0) {
                    std::swap(Buffer[i - 1], Buffer[i]);
                    swapped = true;
                }
            }
        }
    }

    // ---- enumeration ----

    // Enumerator object that follows the live list: it rereads Buffer and Length at every step.
    class Enumerator {
    public:
        explicit Enumerator(const BufferedList* list) : list_(list) {}
        bool MoveNext() {
            if (done_ || !list_->Buffer) {
                done_ = true;
                return false;
            }
            ++index_;
            if (index_ >= list_->Length) {
                done_ = true;
                return false;
            }
            current_ = list_->Buffer[index_];
            return true;
        }
        const T& Current() const { return current_; }
        [[noreturn]] void Reset() { throw Vexo::NotSupportedError(); }
        void Dispose() { done_ = true; }

    private:
        const BufferedList* list_;
        int index_ = -1;
        bool done_ = false;
        T current_{};
    };

    Enumerator GetEnumerator() const { return Enumerator(this); }

    // Range-for over [0, Length), read live at every step like the enumerator.
    struct Sentinel {};
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const BufferedList* list, int index) : list_(list), index_(index) {}
        T& operator*() const { return list_->Buffer[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        void operator++(int) { ++index_; }
        friend bool operator==(const Iterator& it, Sentinel) {
            return !it.list_->Buffer || it.index_ >= it.list_->Length;
        }

    private:
        const BufferedList* list_ = nullptr;
        int index_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Sentinel end() const { return {}; }

private:
    [[noreturn, gnu::noinline, gnu::cold]] static void ThrowOutside() { throw Vexo::IndexOutOfRangeError(); }

    // The array Allocate() would make for `length` items in an array of `capacity` slots (0:
    // none). Out of line and given no list, so a loop of adds keeps a local list in registers.
    [[gnu::noinline]] static Vexo::Array<T> Grown(const T* data, int length, int capacity) {
        if (data == nullptr) return Vexo::Array<T>(MinimumBufferSize);
        const long long doubled = 2LL * capacity;
        if (doubled > (1LL << 30)) throw Vexo::ArgumentOutOfRangeError("Capacity too large.", "capacity");
        Vexo::Array<T> grown(std::max(static_cast<int>(doubled), MinimumBufferSize));
        std::copy_n(data, std::min(length, grown.Length()), grown.Data());
        return grown;
    }

    // Doubles the capacity (at least MinimumBufferSize), keeping the items.
    void Allocate() {
        if (!Buffer) {
            Buffer = Vexo::Array<T>(MinimumBufferSize);
            return;
        }
        const long long doubled = 2LL * Buffer.Length();
        if (doubled > (1LL << 30)) throw Vexo::ArgumentOutOfRangeError("Capacity too large.", "capacity");
        Resize(std::max(static_cast<int>(doubled), MinimumBufferSize));
    }

    // Copies rather than moves: the old array may still be held by a ToArray caller or be
    // the source of an AddRange.
    void Resize(int capacity) {
        Vexo::Array<T> grown(capacity);
        if (Buffer) std::copy_n(Buffer.Data(), std::min(Length, capacity), grown.Data());
        Buffer = std::move(grown);
    }

    // Moves the items from `start` on by `delta` slots; a negative delta removes the block
    // in front of them and resets the vacated tail. No capacity check: callers make room.
    void Shift(int start, int delta) {
        if (delta < 0) start -= delta;
        if (start < Length) {
            T* data = Buffer.Data();
            if (delta < 0) {
                std::move(data + start, data + Length, data + start + delta);
            } else {
                std::move_backward(data + start, data + Length, data + Length + delta);
            }
        }
        Length += delta;
        if (delta < 0) std::fill(Buffer.Data() + Length, Buffer.Data() + Length - delta, T{});
    }
};

namespace Vexo::Elements {
// Appends unless the very same object is already among Buffer[0 .. Length).
template <class T> void AddIfAbsent(BufferedList<T>& list, T item) {
    for (int i = 0; i < list.Length; ++i) {
        if (SameObject(list.Buffer[i], item)) return;
    }
    list.BufferedList<T>::Add(std::move(item));
}
} // namespace Vexo::Elements

// Listener lists of the event hub: Add refuses an object already present (by identity),
// so registering twice notifies once and one Remove takes it out. Everything else is the
// base list's. The two types are the same; both names are in use.
template <class T> class EventQueueList : public BufferedList<T> {
public:
    void Add(T item) { Vexo::Elements::AddIfAbsent<T>(*this, std::move(item)); }
};

template <class T> class EventList : public BufferedList<T> {
public:
    void Add(T item) { Vexo::Elements::AddIfAbsent<T>(*this, std::move(item)); }
};
