#pragma once

#include "Engine/reflect/TypeInfo.h"
#include "Engine/reflect/TypeOf.h"

#include <string>
#include <string_view>
#include <vector>

// An open generic type as the generators name it: namespace, name without type arguments and
// the number of arguments ("System.Collections.Generic", "List", 1). A type that is not generic
// is its own definition, with no arguments.
struct GenericDefinition {
    std::string Namespace;
    std::string Name;
    int Arity = 0;

    // The definition a type is made from (the type itself when it is not generic).
    static GenericDefinition Of(const Engine::Reflect::TypeInfo& type);

    bool operator==(const GenericDefinition&) const = default;
};

// Reflection helpers of the code generators, over the type registry. Names follow the
// generated language: "System.Int32", "Outer.Inner",
// "System.Collections.Generic.List<System.String>".
class TypeExtension {
public:
    using TypeInfo = Engine::Reflect::TypeInfo;

    // Containers of the registry are the generic list, set and dictionary.
    static bool IsList(const TypeInfo& type);
    // Only a list has one; anything else gives nullptr.
    static const TypeInfo* GetListElementType(const TypeInfo& type);
    static bool IsHashSet(const TypeInfo& type);
    static const TypeInfo* GetHashSetElementType(const TypeInfo& type);
    static bool IsDictionary(const TypeInfo& type);
    static const TypeInfo* GetDictionaryKeyElementType(const TypeInfo& type);
    static const TypeInfo* GetDictionaryValueElementType(const TypeInfo& type);
    // True when the type or one of its bases, taken as its generic definition, is `definition`.
    static bool IsSubclassOfRawGeneric(const TypeInfo& type, const GenericDefinition& definition);

    static bool IsGenericType(const TypeInfo& type);
    // The type arguments in order: element of lists and sets, key and value of dictionaries,
    // target of nullables, and whatever was described for generic records.
    static std::vector<const TypeInfo*> GetGenericArguments(const TypeInfo& type);
    // Records the arguments of a generic record: the registry names a registered template
    // instance ("BufferedList<Int32>") but does not keep its arguments.
    static void SetGenericArguments(const TypeInfo& type, std::vector<const TypeInfo*> arguments);
    // Describes T = Template<Args...> from its C++ arguments.
    template <class T> static void DescribeGeneric() { Describer<T>::Run(); }

    static std::string GetName(const TypeInfo& type);
    static std::string NameSafe(const TypeInfo& type) { return GetName(type); }
    static std::string GetFullName(const TypeInfo& type);
    static std::string FullNameSafe(const TypeInfo& type) { return GetFullName(type); }
    template <class T> static std::string FullNameSafe() { return GetFullName(Engine::Reflect::TypeOf<T>()); }

    // The type (or, with `inherit`, one of its bases) carries the named class attribute.
    static bool HasCustomAttribute(const TypeInfo& type, std::string_view attributeName, bool inherit);

    // Forgets described generic arguments.
    static void ResetForTests();

private:
    template <class T> struct Describer {
        static void Run() {}
    };
    template <template <class...> class Template, class... Args> struct Describer<Template<Args...>> {
        static void Run() {
            SetGenericArguments(Engine::Reflect::TypeOf<Template<Args...>>(),
                                {&Engine::Reflect::TypeOf<Args>()...});
        }
    };
};
