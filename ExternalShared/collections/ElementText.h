#pragma once

#include "Engine/core/NumberFormat.h"

#include <concepts>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vexo::Elements {

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};

// The text of one element when a collection is written out: numbers in the invariant
// format, texts as they are, objects through their own ToString; an absent object is empty.
template <class T> std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return Engine::NumberFormat::ToString(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Engine::NumberFormat::ToString(value);
    } else if constexpr (HasToString<T>) {
        return value.ToString();
    } else if constexpr (std::is_pointer_v<T> || requires { value.get(); }) {
        if (!value) return {};
        return ToText(*value);
    } else {
        static_assert(Streamable<T>, "element type has no text form");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

} // namespace Vexo::Elements
