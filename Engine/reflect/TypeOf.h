/*
 * Builds the registry entry of a C++ type from its compile-time traits. `TypeOf` hands the
 * registry an `Init` instance, which fills the part common to all types and then takes the one
 * branch that fits the type. Wrappers and containers call `TypeOf` again for the types they hold,
 * so entries become linked into a graph. The stored lambdas take void pointers and cast them
 * straight back, so each must be given an object of exactly the type its entry was made for.
 */
#pragma once

#include "Engine/core/OrderedDictionary.h"
#include "Engine/reflect/Record.h"
#include "Engine/reflect/Registry.h"
#include "Engine/reflect/TypeInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine::Reflect {

// Declared ahead because the `Init` functions call it for element types, while its definition
// needs `Init`.
template <class T> const TypeInfo& TypeOf();

namespace Detail {

// These traits match the template itself, not classes derived from it: a struct inheriting from
// std::vector is not treated as a list.
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Key and value types are exposed here so that `Init` need not rely on the container having
// std-style member typedefs.
template <class T> struct IsOrderedDictionary : std::false_type {};
template <class K, class V, class H, class E>
struct IsOrderedDictionary<OrderedDictionary<K, V, H, E>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T> struct IsOrderedSet : std::false_type {};
template <class K, class H, class E> struct IsOrderedSet<OrderedSet<K, H, E>> : std::true_type {
    using Key = K;
};

// `insert_key` is built on try_emplace, so it is part of the test. std::multimap lacks it and is
// not map-like; its value_type also differs from its key_type, so it is not set-like either.
template <class T>
concept StdMapLike = requires(T& m, const typename T::key_type& k) {
    typename T::key_type;
    typename T::mapped_type;
    m.try_emplace(k);
    m.begin();
    m.end();
};
template <class T>
concept StdSetLike = !StdMapLike<T> && requires(T & s, const typename T::key_type& k) {
    typename T::key_type;
    // The nested `requires` makes the comparison count. Without it the expression would only have
    // to compile, and a false result would still satisfy the concept.
    requires std::is_same_v<typename T::key_type, typename T::value_type>;
    s.insert(k);
    s.begin();
    s.end();
};

void InitPrimitive(TypeInfo& info, Kind kind, const char* name);
std::string ComposeList(const TypeInfo& self, bool full);
std::string ComposeSet(const TypeInfo& self, bool full);
std::string ComposeDictionary(const TypeInfo& self, bool full);
std::string ComposeNullable(const TypeInfo& self, bool full);
std::string ComposeTarget(const TypeInfo& self, bool full);

// Prefers `Count()` and falls back to `size()`, so the same set and dictionary code serves
// containers with either spelling; `ClearAll` does likewise.
template <class C> std::size_t CountOf(const C& c) {
    if constexpr (requires { c.Count(); }) {
        return c.Count();
    } else {
        return static_cast<std::size_t>(c.size());
    }
}
template <class C> void ClearAll(C& c) {
    if constexpr (requires { c.Clear(); }) {
        c.Clear();
    } else {
        c.clear();
    }
}

// Chosen by width and sign, not by type name: `long` becomes Int32 where it has 4 bytes and Int64
// where it has 8. Plain `char` follows the platform's signedness.
template <class T> Kind IntegerKind() {
    constexpr bool s = std::is_signed_v<T>;
    switch (sizeof(T)) {
    case 1:
        return s ? Kind::Int8 : Kind::UInt8;
    case 2:
        return s ? Kind::Int16 : Kind::UInt16;
    case 4:
        return s ? Kind::Int32 : Kind::UInt32;
    default:
        return s ? Kind::Int64 : Kind::UInt64;
    }
}

// `Init` takes the integer names from here but spells the other primitive names itself, so a
// changed name must be changed in both places.
inline const char* PrimitiveName(Kind kind) {
    switch (kind) {
    case Kind::Bool:
        return "Boolean";
    case Kind::Int8:
        return "SByte";
    case Kind::UInt8:
        return "Byte";
    case Kind::Int16:
        return "Int16";
    case Kind::UInt16:
        return "UInt16";
    case Kind::Int32:
        return "Int32";
    case Kind::UInt32:
        return "UInt32";
    case Kind::Int64:
        return "Int64";
    case Kind::UInt64:
        return "UInt64";
    case Kind::Float:
        return "Single";
    case Kind::Double:
        return "Double";
    case Kind::Char16:
        return "Char";
    case Kind::String:
        return "String";
    default:
        return "";
    }
}

// What every entry gets from the C++ type alone.
template <class T> void InitCommon(TypeInfo& info) {
    info.id = typeid(T);
    info.size = sizeof(T);
    // `create` stays nullptr for a concrete class without a default constructor as well, so
    // callers have to test the pointer rather than `is_abstract`. The returned shared_ptr<void>
    // still destroys the object as a T.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    info.is_abstract = std::is_abstract_v<T>;
    // `MemberInfo::Read` and `Write` call this for fields, so a field's type has to be
    // copy-assignable.
    if constexpr (std::is_copy_assignable_v<T>) {
        info.assign = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    }
    if constexpr (std::is_base_of_v<Record, T>) {
        // The cast to T comes first so that the conversion to Record can adjust the address when
        // Record is not at the start of the object.
        info.as_record = [](void* obj) -> Record* { return static_cast<T*>(obj); };
    }
    if constexpr (std::is_polymorphic_v<T>) {
        info.dynamic = [](const void* obj) -> DynamicRef {
            const T* typed = static_cast<const T*>(obj);
            // typeid looks at the run-time type here because T is polymorphic; `obj` must point to
            // a live T.
            const TypeInfo* found = Registry::Find(typeid(*typed));
            // A derived type that is unknown or only named so far is seen as a plain T, with the
            // address unchanged.
            if (found == nullptr || !found->registered) return {&TypeOf<T>(), obj};
            // The cast to void yields the start of the most derived object. The functions of
            // `found` expect that address, which may differ from `obj` when T is a second base.
            return {found, dynamic_cast<const void*>(typed)};
        };
    }
}

template <class T> void InitList(TypeInfo& info) {
    using E = typename T::value_type;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements");
    info.kind = Kind::List;
    info.is_generic = true;
    // A nested type such as a vector of vectors of int resolves inwards until it meets a primitive
    // or a record. Records end the recursion because `Init` does not visit their members, so a
    // record may hold a list of itself.
    info.element = &TypeOf<E>();
    info.compose_name_ = &ComposeList;
    ContainerOps& ops = info.container;
    ops.size = [](const void* c) { return static_cast<const T*>(c)->size(); };
    ops.clear = [](void* c) { static_cast<T*>(c)->clear(); };
    ops.for_each = [](const void* c, const std::function<void(const void*, const void*)>& fn) {
        // The callback gets pointers to the elements in place. It must not add or remove elements
        // while the loop runs.
        for (const E& e : *static_cast<const T*>(c))
            fn(nullptr, &e);
    };
    // The pointer lasts until a later append makes the vector grow; reserving the full count first
    // avoids that.
    ops.append = [](void* c) -> void* { return &static_cast<T*>(c)->emplace_back(); };
    ops.reserve = [](void* c, std::size_t n) { static_cast<T*>(c)->reserve(n); };
}

template <class T, class E> void InitSet(TypeInfo& info) {
    info.kind = Kind::HashSet;
    info.is_generic = true;
    info.element = &TypeOf<E>();
    info.compose_name_ = &ComposeSet;
    ContainerOps& ops = info.container;
    ops.size = [](const void* c) { return CountOf(*static_cast<const T*>(c)); };
    ops.clear = [](void* c) { ClearAll(*static_cast<T*>(c)); };
    ops.for_each = [](const void* c, const std::function<void(const void*, const void*)>& fn) {
        for (const E& e : *static_cast<const T*>(c))
            fn(nullptr, &e);
    };
    ops.insert = [](void* c, const void* e) -> bool {
        T& set = *static_cast<T*>(c);
        if constexpr (requires { set.Add(*static_cast<const E*>(e)); }) {
            return set.Add(*static_cast<const E*>(e));
        } else {
            // `second` is false when an equal element was already there, and the set is then
            // unchanged.
            return set.insert(*static_cast<const E*>(e)).second;
        }
    };
}

template <class T, class K, class V> void InitDictionary(TypeInfo& info) {
    info.kind = Kind::Dictionary;
    info.is_generic = true;
    info.key = &TypeOf<K>();
    info.element = &TypeOf<V>();
    info.compose_name_ = &ComposeDictionary;
    ContainerOps& ops = info.container;
    ops.size = [](const void* c) { return CountOf(*static_cast<const T*>(c)); };
    ops.clear = [](void* c) { ClearAll(*static_cast<T*>(c)); };
    ops.for_each = [](const void* c, const std::function<void(const void*, const void*)>& fn) {
        for (const auto& [k, v] : *static_cast<const T*>(c))
            fn(&k, &v);
    };
    ops.insert_key = [](void* c, const void* k) -> void* {
        T& map = *static_cast<T*>(c);
        const K& key = *static_cast<const K*>(k);
        if constexpr (IsOrderedDictionary<T>::value) {
            // Checked before `Set`, so an existing entry keeps its value and the caller learns of
            // the duplicate through nullptr.
            if (map.Contains(key)) return nullptr;
            return &map.Set(key, V{});
        } else {
            // try_emplace leaves an existing value alone. For a map from string to int, inserting
            // "a" returns a pointer to a new 0, and inserting "a" again returns nullptr.
            auto [it, added] = map.try_emplace(key);
            return added ? &it->second : nullptr;
        }
    };
}

template <class T> void InitOptional(TypeInfo& info) {
    using E = typename T::value_type;
    info.kind = Kind::Nullable;
    info.is_generic = true;
    info.element = &TypeOf<E>();
    // A nullable string is still the plain string type by name; the holder ops carry the null.
    info.is_value_type = !std::is_same_v<E, std::string>;
    info.compose_name_ = std::is_same_v<E, std::string> ? &ComposeTarget : &ComposeNullable;
    HolderOps& ops = info.holder;
    ops.has_value = [](const void* h) { return static_cast<const T*>(h)->has_value(); };
    ops.get = [](const void* h) -> const void* {
        const T& o = *static_cast<const T*>(h);
        // Points at the value stored inside the optional itself, so it is invalid once the
        // optional is reset or emplaced again.
        return o ? &*o : nullptr;
    };
    ops.get_mut = [](void* h) -> void* {
        T& o = *static_cast<T*>(h);
        return o ? &*o : nullptr;
    };
    // For a target without a default constructor `emplace` stays nullptr, so test it before
    // calling.
    if constexpr (std::is_default_constructible_v<E>) {
        ops.emplace = [](void* h) -> void* { return &static_cast<T*>(h)->emplace(); };
    }
    ops.reset = [](void* h) { static_cast<T*>(h)->reset(); };
}

template <class T> void InitPointer(TypeInfo& info) {
    using E = typename T::element_type;
    info.kind = Kind::Pointer;
    info.element = &TypeOf<E>();
    info.compose_name_ = &ComposeTarget;
    HolderOps& ops = info.holder;
    ops.has_value = [](const void* h) { return static_cast<bool>(*static_cast<const T*>(h)); };
    // An empty shared_ptr already yields nullptr, so no test is needed as with optionals.
    ops.get = [](const void* h) -> const void* { return static_cast<const T*>(h)->get(); };
    ops.get_mut = [](void* h) -> void* { return static_cast<T*>(h)->get(); };
    if constexpr (std::is_default_constructible_v<E> && !std::is_abstract_v<E>) {
        ops.emplace = [](void* h) -> void* {
            T& p = *static_cast<T*>(h);
            // Only this holder moves to the new object; other owners of the old one keep it alive
            // and see no change.
            p = std::make_shared<E>();
            return p.get();
        };
    }
    ops.reset = [](void* h) { static_cast<T*>(h)->reset(); };
}

template <class T> void InitEnum(TypeInfo& info) {
    using U = std::underlying_type_t<T>;
    info.kind = Kind::Enum;
    info.is_value_type = true;
    info.underlying = &TypeOf<U>();
    // Every underlying type travels as a signed 64-bit number. A UInt64 enumerator with all bits
    // set reads as -1, and `enum_set` turns -1 back into the same bits.
    info.enum_get = [](const void* v) { return static_cast<std::int64_t>(*static_cast<const T*>(v)); };
    // The number is narrowed to the underlying type without a range check: with UInt8 beneath, 300
    // is stored as 44. Callers must check the range first if that matters.
    info.enum_set = [](void* v, std::int64_t n) { *static_cast<T*>(v) = static_cast<T>(static_cast<U>(n)); };
}

template <class T> void Init(TypeInfo& info) {
    InitCommon<T>(info);
    // bool and char16_t are integral types too, so they must be tested before the general integer
    // branch or they would be entered as plain numbers.
    if constexpr (std::is_same_v<T, bool>) {
        InitPrimitive(info, Kind::Bool, "Boolean");
    } else if constexpr (std::is_same_v<T, char16_t>) {
        InitPrimitive(info, Kind::Char16, "Char");
    } else if constexpr (std::is_integral_v<T>) {
        InitPrimitive(info, IntegerKind<T>(), PrimitiveName(IntegerKind<T>()));
    } else if constexpr (std::is_same_v<T, float>) {
        InitPrimitive(info, Kind::Float, "Single");
    } else if constexpr (std::is_same_v<T, double>) {
        InitPrimitive(info, Kind::Double, "Double");
    } else if constexpr (std::is_same_v<T, std::string>) {
        InitPrimitive(info, Kind::String, "String");
        // Set after `InitPrimitive` so that this value stands: a string counts as a primitive kind
        // but not as a value type.
        info.is_value_type = false;
    } else if constexpr (std::is_enum_v<T>) {
        InitEnum<T>(info);
    } else if constexpr (IsOptional<T>::value) {
        InitOptional<T>(info);
    } else if constexpr (IsSharedPtr<T>::value) {
        InitPointer<T>(info);
    } else if constexpr (IsVector<T>::value) {
        InitList<T>(info);
    } else if constexpr (IsOrderedDictionary<T>::value) {
        InitDictionary<T, typename IsOrderedDictionary<T>::Key, typename IsOrderedDictionary<T>::Value>(info);
    } else if constexpr (IsOrderedSet<T>::value) {
        InitSet<T, typename IsOrderedSet<T>::Key>(info);
    } else if constexpr (StdMapLike<T>) {
        // Recognised by what the type offers, so std::map and std::unordered_map both arrive here.
        // The ordered containers were already matched by template above.
        InitDictionary<T, typename T::key_type, typename T::mapped_type>(info);
    } else if constexpr (StdSetLike<T>) {
        InitSet<T, typename T::key_type>(info);
    } else {
        // Raw pointers, unions and long double stop the build here. A class passes with just the
        // common part filled in.
        static_assert(std::is_class_v<T>, "the registry has no entry kind for this type");
        // A record: registration fills in kind, names and members.
    }
}

} // namespace Detail

// The registry entry of T. Primitives, strings, enums, std::optional, std::shared_ptr,
// std::vector, Engine::OrderedDictionary, Engine::OrderedSet and std map and set containers
// get theirs from these templates; record types get theirs from a module registration (until
// then their kind is Unknown).
template <class T> const TypeInfo& TypeOf() {
    using U = std::remove_cv_t<T>;
    // A function-local static, so the registry is asked once per instantiation, with concurrent
    // first calls waiting for each other. Removing const and volatile makes `TypeOf<const int>`
    // use the same type id and `Init` as `TypeOf<int>`.
    static const TypeInfo& info = Registry::Slot(typeid(U), &Detail::Init<U>);
    return info;
}

} // namespace Engine::Reflect
