/*
 * Answers the generators' questions about a registry type from its TypeInfo, handing names,
 * containers and generic arguments on to TypeExtension and testing kind, flags or C++ type id
 * directly for the rest. Objects come from Get, which makes one per TypeInfo address on first
 * request. The generic-argument methods go back through Get, so walking nested types yields the
 * same shared objects, and two of them can be compared by address.
 */
#include "TypeMetadata.h"

#include "ExternalShared/collections/VaryingLists.h"
#include "TypeExtension.h"

#include <map>
#include <memory>
#include <typeindex>

using Engine::Reflect::Kind;

namespace {

// Entries are never removed: callers keep the references.
std::map<const Engine::Reflect::TypeInfo*, std::unique_ptr<TypeMetadata>>& Cache() {
    // A function-local static is built on the first call, so Get also works while other globals
    // are still being initialised.
    static std::map<const Engine::Reflect::TypeInfo*, std::unique_ptr<TypeMetadata>> cache;
    return cache;
}

// TypeMetadata's constructor is protected, which std::make_unique cannot reach; this subclass
// opens it up and adds nothing else.
struct CachedMetadata : TypeMetadata {
    explicit CachedMetadata(const TypeInfo& wrapped) : TypeMetadata(wrapped) {}
};

} // namespace

const TypeMetadata& TypeMetadata::Get(const TypeInfo& type) {
    // Indexing inserts an empty slot for a type not seen before, and the next line fills it.
    std::unique_ptr<TypeMetadata>& slot = Cache()[&type];
    if (!slot) slot = std::make_unique<CachedMetadata>(type);
    return *slot;
}

std::string TypeMetadata::Name() const { return TypeExtension::GetName(*type); }
std::string TypeMetadata::Namespace() const { return type->Namespace(); }
std::string TypeMetadata::FullName() const { return TypeExtension::GetFullName(*type); }

bool TypeMetadata::IsBoolean() const { return type->kind == Kind::Bool; }
bool TypeMetadata::IsByte() const { return type->kind == Kind::UInt8; }
bool TypeMetadata::IsInt32() const { return type->kind == Kind::Int32; }
bool TypeMetadata::IsUInt32() const { return type->kind == Kind::UInt32; }
bool TypeMetadata::IsInt64() const { return type->kind == Kind::Int64; }
bool TypeMetadata::IsUInt16() const { return type->kind == Kind::UInt16; }
bool TypeMetadata::IsUInt64() const { return type->kind == Kind::UInt64; }
bool TypeMetadata::IsString() const { return type->kind == Kind::String; }
bool TypeMetadata::IsSingle() const { return type->kind == Kind::Float; }

bool TypeMetadata::IsSealed() const { return type->is_value_type || type->kind == Kind::String; }
bool TypeMetadata::IsGenericType() const { return TypeExtension::IsGenericType(*type); }

// Follows the generated language, where strings and containers are reference types. Every kind not
// listed, such as Enum or Int32, gives false.
bool TypeMetadata::IsClass() const {
    switch (type->kind) {
    case Kind::Class:
    case Kind::String:
    case Kind::List:
    case Kind::HashSet:
    case Kind::Dictionary:
    case Kind::Pointer:
        return true;
    default:
        return false;
    }
}

bool TypeMetadata::IsPrimitive() const { return type->IsPrimitive(); }
bool TypeMetadata::IsValueType() const { return type->is_value_type; }
bool TypeMetadata::IsEnum() const { return type->kind == Kind::Enum; }
bool TypeMetadata::IsList() const { return TypeExtension::IsList(*type); }
bool TypeMetadata::IsHashset() const { return TypeExtension::IsHashSet(*type); }

bool TypeMetadata::IsBufferedList() const {
    if (!IsGenericType()) return false;
    // Compared by definition because the argument varies: BufferedList<Int32> and
    // BufferedList<String> both match, while a type of that name inside a namespace does not.
    const GenericDefinition definition = GenericDefinition::Of(*type);
    return definition.Namespace.empty() && definition.Name == "BufferedList" && definition.Arity == 1;
}

// These four compare the exact C++ type, so a type derived from one of the lists does not match.
bool TypeMetadata::IsVaryingVector3List() const { return type->id == typeid(VaryingVector3List); }
bool TypeMetadata::IsVaryingVector2List() const { return type->id == typeid(VaryingVector2List); }
bool TypeMetadata::IsVaryingIntList() const { return type->id == typeid(VaryingIntList); }
bool TypeMetadata::IsVaryingUInt16List() const { return type->id == typeid(VaryingUInt16List); }
bool TypeMetadata::IsDictionary() const { return TypeExtension::IsDictionary(*type); }

const TypeMetadata* TypeMetadata::GetFirstGenericArgument() const {
    // The vector is a local copy, but the result points into the cache and outlives it. A
    // dictionary from String to Int32 gives String here and Int32 as second; a list has no second.
    const auto arguments = TypeExtension::GetGenericArguments(*type);
    return arguments.empty() ? nullptr : &Get(*arguments[0]);
}

const TypeMetadata* TypeMetadata::GetSecondGenericArgument() const {
    const auto arguments = TypeExtension::GetGenericArguments(*type);
    return arguments.size() < 2 ? nullptr : &Get(*arguments[1]);
}

std::vector<const TypeMetadata*> TypeMetadata::GetGenericArguments() const {
    std::vector<const TypeMetadata*> mapped;
    for (const auto* argument : TypeExtension::GetGenericArguments(*type))
        mapped.push_back(&Get(*argument));
    return mapped;
}
