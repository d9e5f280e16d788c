#pragma once

#include "Engine/reflect/TypeOf.h"

#include <stdexcept>
#include <string>
#include <string_view>

// The engine's field-name JSON: an object keyed by a record's field names in declaration order
// (inherited fields first), used for saved records and map files. Reading keeps the current
// value of every field the text does not name and ignores names the type does not have.
// Non-finite numbers are written as the texts "NaN", "Infinity" and "-Infinity".
namespace Engine::EngineJson {

// Malformed text, nesting beyond MaxDepth, or a value that does not fit its field.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int MaxDepth = 512;

// The JSON text of `obj`, an object of `type`; compact unless `pretty` (four-space indent).
std::string ToJson(const void* obj, const Reflect::TypeInfo& type, bool pretty = false);
// Reads `text` into `obj`, an existing object of `type`.
void FromJson(std::string_view text, const Reflect::TypeInfo& type, void* obj);

template <class T> std::string ToJson(const T& value, bool pretty = false) {
    return ToJson(&value, Reflect::TypeOf<T>(), pretty);
}
// A new T (from its default) read from `text`.
template <class T> T FromJson(std::string_view text) {
    T value{};
    FromJson(text, Reflect::TypeOf<T>(), &value);
    return value;
}
// Overwrites the fields of `target` that `text` names.
template <class T> void FromJsonInto(std::string_view text, T& target) {
    FromJson(text, Reflect::TypeOf<T>(), &target);
}

} // namespace Engine::EngineJson
