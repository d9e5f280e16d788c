#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace Engine {

// A field that belongs to one live object and never travels to its copies: a copy gives the
// fresh value `T{Initial...}` (T{} when no initial is given). A class whose
// runtime state (pressed, playing, timers, caches) is held this way can default its copy
// constructor, so a clone made from a template copies every setting, including ones added
// later, and still starts its runtime state fresh. In every other use it stands in for T:
// it converts to T, takes T's values, and a class T's members are its own. Every other way a
// copy could slip in and silently give the fresh value does not compile, so the code names T
// there: `auto saved = field;`, passing the field by value to a template, `a = b;` between two
// such fields, and `flag ? field : nullptr`. An assignment answers the T, so `a = b = false;` works.
template <class T>
concept DerivableValue = std::is_class_v<T> && !std::is_final_v<T>;

template <class T, auto... Initial> class FreshOnCopy {
    static_assert(sizeof...(Initial) <= 1, "a fresh value has at most one initial");

public:
    FreshOnCopy() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> &&
             std::constructible_from<T, U>) explicit FreshOnCopy(U&& value)
        : value_(std::forward<U>(value)) {}
    explicit FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) = delete;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::is_assignable_v<T&, U>) T&
    operator=(U&& value) {
        value_ = std::forward<U>(value);
        return value_;
    }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& Get() { return value_; }
    const T& Get() const { return value_; }

    T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_{Initial...};
};

// A class value derives from T, so T's members (its own Get too), operators and look-ups apply
// as they are.
template <DerivableValue T, auto... Initial> class FreshOnCopy<T, Initial...> : public T {
    static_assert(sizeof...(Initial) <= 1, "a fresh value has at most one initial");

public:
    FreshOnCopy() : T{Initial...} {}
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> &&
             std::constructible_from<T, U>) explicit FreshOnCopy(U&& value)
        : T(std::forward<U>(value)) {}
    explicit FreshOnCopy(const FreshOnCopy&) : T{Initial...} {}
    FreshOnCopy& operator=(const FreshOnCopy&) = delete;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::is_assignable_v<T&, U>) T&
    operator=(U&& value) {
        return static_cast<T&>(*this) = std::forward<U>(value);
    }
};

} // namespace Engine
