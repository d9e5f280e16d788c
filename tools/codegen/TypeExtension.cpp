/*
 * Answers questions about registered types in the terms of the generated C#-style source: what
 * kind of container a type is, what its arguments are and how its name is written. Queries first
 * pass through Plain, which strips wrappers the generated language lacks. The reflection data does
 * not list the arguments of generic records, so callers supply them through SetGenericArguments
 * into one shared table, and this has to happen before names are asked for. Names are built
 * recursively, since an argument may itself be generic.
 */
#include "TypeExtension.h"

#include <algorithm>
#include <map>
#include <utility>

using Engine::Reflect::Kind;
using Engine::Reflect::TypeInfo;

namespace {

// Built on first use, so it is ready even for callers that run during static initialisation. The
// key is the address of the type description, so the same object has to be used for storing and
// finding.
std::map<const TypeInfo*, std::vector<const TypeInfo*>>& DescribedArguments() {
    static std::map<const TypeInfo*, std::vector<const TypeInfo*>> table;
    return table;
}

// A shared pointer stands for its target and a nullable string for the string, as the
// generated language has no such wrappers.
const TypeInfo& Plain(const TypeInfo& type) {
    const TypeInfo* t = &type;
    // Repeats to remove several layers, such as a shared pointer to a nullable string. A nullable
    // value type stays wrapped, because the generated source does write it as Nullable. The null
    // test stops at a wrapper with no known target.
    while (t->element != nullptr &&
           (t->kind == Kind::Pointer || (t->kind == Kind::Nullable && !t->is_value_type))) {
        t = t->element;
    }
    return *t;
}

bool IsGenericRecord(const TypeInfo& t) { return t.is_generic && t.IsRecord(); }

// The registered name of a template instance without its argument list.
std::string Stem(const std::string& name) {
    // npos is the largest value, so min picks whichever mark exists: "Pool<A>" and "Pool`1" both
    // become "Pool". Searching the backtick from the end keeps the outer part of a nested name.
    const std::size_t cut = std::min(name.find('<'), name.rfind('`'));
    return cut == std::string::npos ? name : name.substr(0, cut);
}

// Arguments written inside the outermost angle brackets of a registered name.
int CountNamedArguments(const std::string& name) {
    const std::size_t open = name.find('<');
    if (open == std::string::npos) return 0;
    int depth = 0;
    // Starts at one because a single argument has no comma. In "Map<A,List<B,C>>" the first comma
    // counts at depth 0 and the second is skipped at depth 1, which gives 2.
    int count = 1;
    for (std::size_t i = open + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == ',' && depth == 0) ++count;
    }
    return count;
}

std::string ReplacePlus(std::string text) {
    // Registered names join a nested type to its outer type with "+", where source text needs ".".
    std::replace(text.begin(), text.end(), '+', '.');
    return text;
}

// Calls back into GetName or GetFullName for each argument, so a list of lists is spelled out to
// its innermost type. The pointers must not be null.
std::string JoinNames(const std::vector<const TypeInfo*>& arguments, bool full) {
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ", ";
        text += full ? TypeExtension::GetFullName(*arguments[i]) : TypeExtension::GetName(*arguments[i]);
    }
    return text;
}

} // namespace

GenericDefinition GenericDefinition::Of(const TypeInfo& given) {
    const TypeInfo& type = Plain(given);
    // The containers get their .NET names whatever they were registered as, so they can be
    // compared with a definition written by hand.
    switch (type.kind) {
    case Kind::List:
        return {"System.Collections.Generic", "List", 1};
    case Kind::HashSet:
        return {"System.Collections.Generic", "HashSet", 1};
    case Kind::Dictionary:
        return {"System.Collections.Generic", "Dictionary", 2};
    case Kind::Nullable:
        return {"System", "Nullable", 1};
    default:
        break;
    }
    if (!IsGenericRecord(type)) return {type.Namespace(), type.Name(), 0};
    const auto found = DescribedArguments().find(&type);
    // Supplied arguments take precedence, since a registered name such as "Pool`1" has no brackets
    // and would count as 0.
    const int arity = found != DescribedArguments().end() ? static_cast<int>(found->second.size())
                                                          : CountNamedArguments(type.Name());
    return {type.Namespace(), Stem(type.Name()), arity};
}

bool TypeExtension::IsList(const TypeInfo& type) { return Plain(type).kind == Kind::List; }

const TypeInfo* TypeExtension::GetListElementType(const TypeInfo& type) {
    return IsList(type) ? Plain(type).element : nullptr;
}

bool TypeExtension::IsHashSet(const TypeInfo& type) { return Plain(type).kind == Kind::HashSet; }

const TypeInfo* TypeExtension::GetHashSetElementType(const TypeInfo& type) {
    return IsHashSet(type) ? Plain(type).element : nullptr;
}

bool TypeExtension::IsDictionary(const TypeInfo& type) { return Plain(type).kind == Kind::Dictionary; }

const TypeInfo* TypeExtension::GetDictionaryKeyElementType(const TypeInfo& type) {
    // For a dictionary, key holds the key type and element the value type; other types give null.
    return IsDictionary(type) ? Plain(type).key : nullptr;
}

const TypeInfo* TypeExtension::GetDictionaryValueElementType(const TypeInfo& type) {
    return IsDictionary(type) ? Plain(type).element : nullptr;
}

bool TypeExtension::IsSubclassOfRawGeneric(const TypeInfo& type, const GenericDefinition& definition) {
    // The type itself is tested before its bases. A definition leaves out the arguments, so
    // instances of one template with different arguments give the same definition.
    for (const TypeInfo* t = &Plain(type); t != nullptr; t = t->base) {
        if (GenericDefinition::Of(*t) == definition) return true;
    }
    return false;
}

bool TypeExtension::IsGenericType(const TypeInfo& type) {
    const TypeInfo& t = Plain(type);
    return t.kind == Kind::List || t.kind == Kind::HashSet || t.kind == Kind::Dictionary ||
           t.kind == Kind::Nullable || IsGenericRecord(t);
}

std::vector<const TypeInfo*> TypeExtension::GetGenericArguments(const TypeInfo& type) {
    const TypeInfo& t = Plain(type);
    switch (t.kind) {
    case Kind::List:
    case Kind::HashSet:
    case Kind::Nullable:
        return {t.element};
    case Kind::Dictionary:
        // Key before value: JoinNames writes the arguments in this order.
        return {t.key, t.element};
    default:
        break;
    }
    const auto found = DescribedArguments().find(&t);
    // A record that was never described gives an empty list, not an error; GetName and GetFullName
    // rely on that to fall back to the registered name.
    if (found == DescribedArguments().end()) return {};
    return found->second;
}

void TypeExtension::SetGenericArguments(const TypeInfo& type, std::vector<const TypeInfo*> arguments) {
    // Replaces an earlier description of the same type. Pass the record's own description and not
    // that of a pointer to it, because look-ups unwrap first and then search by address.
    DescribedArguments()[&type] = std::move(arguments);
}

std::string TypeExtension::GetName(const TypeInfo& type) {
    const TypeInfo& t = Plain(type);
    if (IsGenericType(t)) {
        const std::vector<const TypeInfo*> arguments = GetGenericArguments(t);
        // A generic record nobody described keeps the name it was registered with.
        if (arguments.empty()) return t.Name();
        // The simple name of a nested generic leaves out the types around it.
        const std::string stem = GenericDefinition::Of(t).Name;
        // For "Outer+Inner" this keeps "Inner". Without a "+", rfind gives npos, and adding 1
        // wraps to 0, so the whole stem is kept.
        return stem.substr(stem.rfind('+') + 1) + "<" + JoinNames(arguments, false) + ">";
    }
    const std::string full = t.FullName();
    // A nested type gets its namespace and outer types even in the short form, "N.Outer+Inner"
    // becoming "N.Outer.Inner"; a top-level type gets its bare name.
    if (full.find('+') != std::string::npos) return ReplacePlus(full);
    return t.Name();
}

std::string TypeExtension::GetFullName(const TypeInfo& type) {
    const TypeInfo& t = Plain(type);
    if (IsGenericType(t)) {
        const std::vector<const TypeInfo*> arguments = GetGenericArguments(t);
        if (arguments.empty()) return ReplacePlus(t.FullName());
        // The generic definition's own full name, cut at its argument list: the "+" of a
        // nested definition stays, only non-generic names have it turned into ".".
        const GenericDefinition definition = GenericDefinition::Of(t);
        // A type outside any namespace would otherwise begin with a stray dot.
        const std::string qualified =
            definition.Namespace.empty() ? definition.Name : definition.Namespace + "." + definition.Name;
        return qualified + "<" + JoinNames(arguments, true) + ">";
    }
    return ReplacePlus(t.FullName());
}

bool TypeExtension::HasCustomAttribute(const TypeInfo& type, std::string_view attributeName, bool inherit) {
    // Without inherit the step sets t to null, so the loop runs once and looks at the type alone.
    for (const TypeInfo* t = &Plain(type); t != nullptr; t = inherit ? t->base : nullptr) {
        if (t->HasAttribute(attributeName)) return true;
    }
    return false;
}

// Forgets the supplied arguments only; the type descriptions themselves are not owned here and
// stay registered.
void TypeExtension::ResetForTests() { DescribedArguments().clear(); }
