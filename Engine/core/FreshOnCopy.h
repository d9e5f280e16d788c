#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace Engine {

// A field that belongs to one live object and never travels to its copies: a copy gives the
// fresh value (T{} when no initial is given, see FreshValueOf). A class whose runtime state
// (pressed, playing, timers, caches) is held this way can default its copy constructor, so a
// clone made from a template copies every setting, including ones added later, and still starts
// its runtime state fresh.
// In every other use it stands in for T: it converts to T, an assignment (from a T or from
// another such field) sets the value and answers the T, and a class T's members are its own.
// The ways a copy could slip in unnoticed and give the fresh value do not compile, so the code
// says `Value()` (the T) there: `auto saved = field;`, passing the field by value to a
// template, `flag ? field : nullptr`.
// A callable wrapper (std::function, known by its target_type) is held, not derived from: one
// derived from would itself be callable, so `std::function<void()> f = field;` would wrap a
// fresh copy of the field instead of taking its value.
template <class T>
concept DerivableValue = std::is_class_v<T> && !std::is_final_v<T> && !requires(const T& value) {
    value.target_type();
};

// The fresh value: T{}, T{Initial}, or what Initial answers when it is a function. Not every
// compiler takes a float or a class value as a template argument, so such an initial is given
// as a function: `&Color::White`, or `&WholeValue<Vector3, 1, 1, 1>`.
template <class T, auto... Initial> constexpr T FreshValueOf() {
    if constexpr ((std::is_invocable_v<decltype(Initial)> && ...) && sizeof...(Initial) > 0) {
        return T{Initial()...};
    } else {
        return T{Initial...};
    }
}

template <class T, int... Parts> constexpr T WholeValue() { return T{Parts...}; }

template <class T, auto... Initial> class FreshOnCopy {
    static_assert(sizeof...(Initial) <= 1, "a fresh value has at most one initial");

public:
    explicit FreshOnCopy() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> &&
             std::constructible_from<T, U>) explicit FreshOnCopy(U&& value)
        : value_(std::forward<U>(value)) {}
    explicit FreshOnCopy(const FreshOnCopy&) {}
    // Taking a non-const source keeps `field = {...}` unambiguous; a const one converts to T.
    T& operator=(FreshOnCopy& other) { return value_ = other.value_; }
    T& operator=(const T& value) { return value_ = value; }
    T& operator=(T&& value) { return value_ = std::move(value); }
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::is_assignable_v<T&, U>) T&
    operator=(U&& value) {
        value_ = std::forward<U>(value);
        return value_;
    }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& Value() { return value_; }
    const T& Value() const { return value_; }

    T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_ = FreshValueOf<T, Initial...>();
};

// A class value derives from T, so T's members, operators and look-ups apply as they are.
template <DerivableValue T, auto... Initial> class FreshOnCopy<T, Initial...> : public T {
    static_assert(sizeof...(Initial) <= 1, "a fresh value has at most one initial");

public:
    explicit FreshOnCopy() : T() { Start(); }
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> &&
             std::constructible_from<T, U>) explicit FreshOnCopy(U&& value)
        : T(std::forward<U>(value)) {}
    explicit FreshOnCopy(const FreshOnCopy&) : T() { Start(); }
    T& operator=(FreshOnCopy& other) { return Value() = other.Value(); }
    T& operator=(const T& value) { return Value() = value; }
    T& operator=(T&& value) { return Value() = std::move(value); }
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, FreshOnCopy> && std::is_assignable_v<T&, U>) T&
    operator=(U&& value) {
        return Value() = std::forward<U>(value);
    }

    T& Value() { return *this; }
    const T& Value() const { return *this; }

private:
    // A base cannot be made straight from a returned value without a copy, which a mutex has not.
    void Start() {
        if constexpr (sizeof...(Initial) > 0) Value() = FreshValueOf<T, Initial...>();
    }
};

} // namespace Engine
