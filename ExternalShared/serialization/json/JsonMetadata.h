#pragma once

#include "Engine/reflect/TypeInfo.h"
#include "ExternalShared/serialization/json/JsonTokens.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace WJson {

// Lets the member tables be searched by a string_view without making a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
template <class V> using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// One mapped member as the mapper sees it.
struct PropertyMetadata {
    const Engine::Reflect::MemberInfo* Info = nullptr;
    bool IsField = false;
    bool IsLiteral = false;                          // a constant
    const Engine::Reflect::TypeInfo* Type = nullptr; // reading side
    std::uint8_t Token = 0;                          // writing side: the direct write form, 0 for none

    // "Info: a IsField: True IsLiteral: False Type: System.Int32 Token: 13"
    std::string ToString() const;
};

// A plain field of a type read without the general conversion when the value's token is the one
// it holds: stored at its byte offset. Token None: the member always goes the general way.
struct DirectStore {
    JsonToken Token = JsonToken::None;
    std::ptrdiff_t Offset = 0;
};

// Reading-side record of a type.
struct ObjectMetadata {
    NameMap<PropertyMetadata> Properties;
    bool IsDictionary = false;
    bool AlwaysSerializeStatics = false;
    const Engine::Reflect::TypeInfo* ElementType = nullptr;   // dictionaries: the value type
    const Engine::Reflect::TypeInfo* ParameterType = nullptr; // dictionaries: the key type
    NameMap<std::string> Renames;
    NameSet Deletes;
    // The entries of Properties in member order: text written by the mapper names them in
    // that order, so the reader tries the entry after the last match before hashing the name.
    std::vector<const NameMap<PropertyMetadata>::value_type*> Order;
    // Beside Order: how each of its members is stored directly.
    std::vector<DirectStore> Direct;
};

struct ArrayMetadata {
    static constexpr int None = 0;
    static constexpr int Array = 1;
    static constexpr int List = 2;
    static constexpr int HashSet = 3;

    int ArrayType = None;
    const Engine::Reflect::TypeInfo* ElementType = nullptr;
};

} // namespace WJson
