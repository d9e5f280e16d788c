#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace Engine {

// A field that belongs to one live object and never travels to its copies: a copy, and a copy
// assignment, give the fresh value `T{Initial...}` (T{} when no initial is given). A class whose
// runtime state (pressed, playing, timers, caches) is held this way can default its copy
// constructor, so a clone made from a template copies every setting, including ones added
// later, and still starts its runtime state fresh. In every other use it stands in for T:
// it converts to T, takes T's values, and a class T's members are its own. The copy
// constructor is explicit so that `auto saved = field;` or passing the field by value, which
// would silently give the fresh value, does not compile: name T there.
template <class T>
concept DerivableValue = std::is_class_v<T> && !std::is_final_v<T>;

template <class T, auto... Initial> class FreshOnCopy {
    static_assert(sizeof...(Initial) <= 1, "a fresh value has at most one initial");

public:
    FreshOnCopy() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::constructible_from<T, U>)
        FreshOnCopy(U&& value)
        : value_(std::forward<U>(value)) {}
    explicit FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) {
        value_ = T{Initial...};
        return *this;
    }
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::is_assignable_v<T&, U>) FreshOnCopy&
    operator=(U&& value) {
        value_ = std::forward<U>(value);
        return *this;
    }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& Get() { return value_; }
    const T& Get() const { return value_; }

    T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_{Initial...};
};

// A class value derives from T, so T's members, operators and look-ups apply as they are.
template <DerivableValue T, auto... Initial> class FreshOnCopy<T, Initial...> : public T {
    static_assert(sizeof...(Initial) <= 1, "a fresh value has at most one initial");

public:
    FreshOnCopy() : T{Initial...} {}
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::constructible_from<T, U>)
        FreshOnCopy(U&& value)
        : T(std::forward<U>(value)) {}
    explicit FreshOnCopy(const FreshOnCopy&) : T{Initial...} {}
    FreshOnCopy& operator=(const FreshOnCopy&) {
        Get() = T{Initial...};
        return *this;
    }
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::is_assignable_v<T&, U>) FreshOnCopy&
    operator=(U&& value) {
        Get() = std::forward<U>(value);
        return *this;
    }

    T& Get() { return *this; }
    const T& Get() const { return *this; }
};

} // namespace Engine
