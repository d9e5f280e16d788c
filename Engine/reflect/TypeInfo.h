#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine::Reflect {

class Record;
struct TypeInfo;

// What a type is, as the serializers see it. Primitives keep their exact width because the
// writers pick their token and range checks from it.
enum class Kind {
    Unknown, // a record type that has been named by TypeOf but not registered (yet)
    Bool,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    Char16,
    String,
    Enum,
    Struct,    // value record: copied by value, constructed zeroed
    Class,     // reference record: held by std::shared_ptr where "none" is possible
    Interface, // no instances; only assignability
    List,      // std::vector<T>
    HashSet,   // set-like containers
    Dictionary,
    Nullable, // std::optional<T>
    Pointer,  // std::shared_ptr<T>
};

enum class Access { Public, Protected, Private };

// Bit flags a registration puts on a member.
enum MemberFlags : unsigned {
    None = 0,
    Protected = 1u << 0,
    Private = 1u << 1,
    JsonSerialize = 1u << 2, // mapped even when private or static
    JsonIgnore = 1u << 3,    // never mapped unless JsonSerialize is set too
    NotEngineJson = 1u << 4, // left out by the field-name JSON utility
};

struct MemberInfo {
    std::string name;
    const TypeInfo* type = nullptr;      // declared type
    const TypeInfo* declaring = nullptr; // the type whose registration added it
    bool is_field = true;                // false: a property (getter, optional setter)
    bool is_static = false;
    bool is_const = false; // constant: never written or read by the serializers
    Access access = Access::Public;
    bool json_serialize = false;
    bool json_ignore = false;
    bool engine_json = true;

    // Fields: the member inside `obj` (an object of the declaring type; ignored for statics).
    std::function<void*(void* obj)> address;
    // Instance fields of plain records (no virtual functions or bases): the member's byte
    // offset inside an object of the declaring type, the same place `address` gives; -1 when
    // only `address` knows it.
    std::ptrdiff_t offset = -1;
    // Properties: copy the value into `out` (a constructed value of the member type) / from `in`.
    std::function<void(const void* obj, void* out)> get;
    std::function<void(void* obj, const void* in)> set; // empty: read-only

    bool CanRead() const { return is_field ? bool(address) : bool(get); }
    bool CanWrite() const { return is_field ? (bool(address) && !is_const) : bool(set); }
    // Copies the member's value into `out`; works for fields and properties.
    void Read(const void* obj, void* out) const;
    // Assigns `in` to the member; false when it is constant or read-only.
    bool Write(void* obj, const void* in) const;
};

struct MethodInfo {
    std::string name;
    bool is_static = true;
    Access access = Access::Public;
    std::function<void(void* obj)> invoke; // parameterless; obj ignored for statics
};

// Type-erased operations of std::vector, sets and maps.
struct ContainerOps {
    std::size_t (*size)(const void* c) = nullptr;
    void (*clear)(void* c) = nullptr;
    // Lists and sets: key is null. Dictionaries: key and value of each entry, in container order.
    void (*for_each)(const void* c,
                     const std::function<void(const void* key, const void* value)>& fn) = nullptr;
    void* (*append)(void* c) = nullptr;                     // lists: a new default element at the end
    bool (*insert)(void* c, const void* element) = nullptr; // sets: false when already present
    // Dictionaries: a new default value under `key`; nullptr when the key is already present.
    // The pointer is valid until the next insertion.
    void* (*insert_key)(void* c, const void* key) = nullptr;
    void (*reserve)(void* c, std::size_t n) = nullptr; // lists only
};

// std::optional<T> and std::shared_ptr<T>.
struct HolderOps {
    bool (*has_value)(const void* h) = nullptr;
    const void* (*get)(const void* h) = nullptr; // nullptr when empty
    void* (*get_mut)(void* h) = nullptr;         // nullptr when empty
    // A fresh default target, replacing any held one; nullptr when the target cannot be made.
    void* (*emplace)(void* h) = nullptr;
    void (*reset)(void* h) = nullptr;
};

// A user-defined conversion into the owning type from `source`.
struct ImplicitConversion {
    const TypeInfo* source = nullptr;
    std::function<void(const void* src, void* dst)> convert; // dst: a constructed owning-type value
};

// A value seen through its run-time type (the most derived registered type).
struct DynamicRef {
    const TypeInfo* type = nullptr;
    const void* object = nullptr;
};

// The registry's entry of one C++ type. Entries live for the whole process and never move, so
// pointers to them may be kept; registration fills in an entry that TypeOf may have made earlier.
struct TypeInfo {
    std::type_index id = typeid(void);
    Kind kind = Kind::Unknown;
    std::size_t size = 0;
    bool registered = false;    // record types: filled by a module registration
    bool is_value_type = false; // primitives, enums, structs, optionals of value types
    bool is_abstract = false;   // no parameterless construction
    bool is_generic = false;    // made from a template (containers, optionals, generic records)
    bool json_serialize_statics = false;
    const TypeInfo* base = nullptr;
    std::vector<const TypeInfo*> interfaces;
    void* (*to_base)(void* obj) = nullptr; // pointer adjustment from this type to `base`

    // Containers: element type; dictionaries also key. Optionals and pointers: element = target.
    const TypeInfo* element = nullptr;
    const TypeInfo* key = nullptr;
    ContainerOps container;
    HolderOps holder;

    // Enums: underlying integer type and enumerators in declaration order.
    const TypeInfo* underlying = nullptr;
    std::vector<std::pair<std::string, std::int64_t>> enumerators;
    std::int64_t (*enum_get)(const void* value) = nullptr;
    void (*enum_set)(void* value, std::int64_t number) = nullptr;

    std::vector<MemberInfo> members; // own members in declaration order (inherited via `base`)
    std::vector<MethodInfo> methods;
    std::vector<std::pair<std::string, std::string>> json_renames; // From -> To, declaration order
    std::vector<std::string> json_deletes;
    std::vector<std::string> attributes; // named class markers
    std::vector<ImplicitConversion> implicit_from;

    // Parameterless construction; nullptr for abstract types and interfaces.
    std::shared_ptr<void> (*create)() = nullptr;
    // The Record base of an object of this type; nullptr when the type does not derive from it.
    Record* (*as_record)(void* obj) = nullptr;
    // Polymorphic types: the most derived registered type of an object, and its address.
    DynamicRef (*dynamic)(const void* obj) = nullptr;
    // Copy-assigns *src to *dst (both of this type).
    void (*assign)(void* dst, const void* src) = nullptr;

    // Simple name: "Int32", "VertexHelper", "List<String>".
    std::string Name() const;
    // "System", "Vexo.Helpers", "" for the global namespace.
    std::string Namespace() const;
    // Namespace and name: "Vexo.Helpers.VertexHelper", "RateHelper",
    // "System.Collections.Generic.Dictionary<System.String, System.Int32>".
    std::string FullName() const;

    bool IsInterface() const { return kind == Kind::Interface; }
    bool IsPrimitive() const { return kind >= Kind::Bool && kind <= Kind::Char16; }
    bool IsRecord() const { return kind == Kind::Struct || kind == Kind::Class; }
    // Strict subclass: `other` is somewhere in the base chain.
    bool IsSubclassOf(const TypeInfo& other) const;
    // The same type, a base class, or an implemented interface (also through bases and
    // interfaces that extend other interfaces).
    bool IsAssignableTo(const TypeInfo& target) const;

    // Own member by name, then inherited ones; nullptr when none.
    const MemberInfo* FindMember(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    // Adjusts a pointer to an object of this type to its `target` base subobject; nullptr when
    // `target` is not this type or one of its bases.
    void* Upcast(void* obj, const TypeInfo& target) const;
    const ImplicitConversion* FindImplicitFrom(const TypeInfo& source) const;
    const std::string* EnumName(std::int64_t number) const;
    const std::int64_t* EnumValue(std::string_view name) const;

    // Filled by the registry for record types.
    std::string name_;
    std::string namespace_;
    std::string (*compose_name_)(const TypeInfo& self, bool full) = nullptr; // template entries
};

} // namespace Engine::Reflect
