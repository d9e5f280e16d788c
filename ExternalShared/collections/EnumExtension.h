#pragma once

#include "Engine/core/Random.h"

#include <array>
#include <cstddef>
#include <type_traits>

// An enumeration lists its declared values for RandomEnum by specialising this template:
//     template <> struct EnumValues<Form> {
//         static constexpr std::array values{Form::A, Form::B};
//     };
template <class T> struct EnumValues;

namespace EnumExtension {

// One of T's declared values at a random index.
template <class T>
requires std::is_enum_v<T> T RandomEnum() {
    const auto& values = EnumValues<T>::values;
    static_assert(std::size(EnumValues<T>::values) > 0, "an enumeration without values has none to draw");
    const int index = Engine::Random::Range(0, static_cast<int>(std::size(values)));
    return values[static_cast<std::size_t>(index)];
}

} // namespace EnumExtension
