#pragma once

#include "Engine/reflect/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace WJson {

using ImporterFunc = std::function<void(const void* json, void* target)>;

// The conversions applied when a JSON value's type differs from the member's. Range-checked
// conversions throw std::overflow_error, unparsable text std::invalid_argument.
class JsonImporters {
public:
    using Add = std::function<void(const Engine::Reflect::TypeInfo& json,
                                   const Engine::Reflect::TypeInfo& target, ImporterFunc importer)>;

    // The built-in table: widening and range-checked integer conversions, int and double to
    // float and double, a one-character string to a character, number text to a double.
    static void AddBaseImporters(const Add& add);
    // The five start-up extras: double to float, string to int, int to string, string to bool
    // (true only for "1"), string to float. Numbers are read and written invariantly.
    static void AddExtends(const Add& add);

    // A decimal 32-bit integer, surrounding white space allowed.
    static std::int32_t ParseInt32(std::string_view text);
};

} // namespace WJson
