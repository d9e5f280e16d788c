#pragma once

#include "Engine/reflect/ModuleBuilder.h"

#include <string>
#include <utility>

namespace WJson {

// Class attributes of the mapper's reading side, given to a registration with
// ClassBuilder::Attribute. Several of each may be given; writing ignores them.

// A JSON name equal to `From` is read as `To`; a second attribute with the same `From` is
// refused when the type is registered.
class JsonRenameAttribute {
public:
    JsonRenameAttribute(std::string from, std::string to) : From(std::move(from)), To(std::move(to)) {}
    std::string From;
    std::string To;

    void ApplyTo(Engine::Reflect::TypeInfo& type) const { Engine::Reflect::Detail::AddRename(type, From, To); }
};

// A JSON name equal to `Name` (after renaming) is skipped with its value.
class JsonDeleteAttribute {
public:
    explicit JsonDeleteAttribute(std::string name) : Name(std::move(name)) {}
    std::string Name;

    void ApplyTo(Engine::Reflect::TypeInfo& type) const { type.json_deletes.push_back(Name); }
};

} // namespace WJson
