#pragma once

#include "Engine/objects/Object.h"
#include "Engine/objects/ObjectTable.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace Engine {

// A generation-checked handle on an engine object (or on an interface one implements).
// Once the object is destroyed the handle answers nullptr, is false and equals none; it
// never dangles, so anything that keeps an object beyond the current call holds a Ref.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), id_(IdOf(object)) {}
    Ref(T& object) : Ref(&object) {}

    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : ptr_(other.Get()), id_(ptr_ ? other.Id() : 0) {}

    // nullptr when none or destroyed.
    T* Get() const { return id_ != 0 && ObjectTable::IsAlive(id_) ? ptr_ : nullptr; }

    // Using a destroyed object is an error the caller can catch (the frame loop logs it).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    explicit operator bool() const { return Get() != nullptr; }

    // The object's id (0 for none); stays the same after destruction.
    uint64_t Id() const { return id_; }

    void Reset() {
        ptr_ = nullptr;
        id_ = 0;
    }

    // Every destroyed object equals none, and so equals every other destroyed object.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static uint64_t IdOf(const T* object) {
        if (object == nullptr) return 0;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(object)->Id();
        } else {
            const Object* base = dynamic_cast<const Object*>(object);
            return base ? base->Id() : 0;
        }
    }

    T* Checked() const {
        T* object = Get();
        if (object == nullptr) throw std::logic_error("use of a destroyed or missing engine object");
        return object;
    }

    T* ptr_ = nullptr;
    uint64_t id_ = 0;
};

} // namespace Engine
