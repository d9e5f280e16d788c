/*
 * Answers questions about a type by walking registry entries that point at each other: up `base`,
 * across `interfaces`, and into `element` for pointers and nullables. Lookups are linear, take the
 * first match and return pointers into the entries' own vectors, or nullptr when nothing matches.
 * Reading and writing members goes through the type-erased functions stored in each entry, so the
 * object passed in must really be of the type the entry describes.
 */
#include "Engine/reflect/TypeInfo.h"

namespace Engine::Reflect {

void MemberInfo::Read(const void* obj, void* out) const {
    if (is_field) {
        // `out` must already hold a constructed value, because this copy-assigns over it.
        // `address` takes a mutable pointer, hence the const_cast; nothing is written to the
        // object here.
        type->assign(out, address(const_cast<void*>(obj)));
    } else {
        get(obj, out);
    }
}

bool MemberInfo::Write(void* obj, const void* in) const {
    // A constant field still has an address, so this test is what keeps it from being assigned.
    if (!CanWrite()) return false;
    if (is_field) {
        type->assign(address(obj), in);
    } else {
        set(obj, in);
    }
    return true;
}

std::string TypeInfo::Name() const {
    if (compose_name_ != nullptr) return compose_name_(*this, false);
    // An entry without a name falls back to the implementation's own type name, whose spelling
    // differs between toolchains.
    if (name_.empty()) return id.name();
    return name_;
}

std::string TypeInfo::Namespace() const {
    switch (kind) {
    case Kind::Pointer:
        return element->Namespace();
    // A nullable string is named as the plain string.
    case Kind::Nullable:
        return is_value_type ? "System" : element->Namespace();
    case Kind::List:
    case Kind::HashSet:
    case Kind::Dictionary:
        return "System.Collections.Generic";
    default:
        return namespace_;
    }
}

std::string TypeInfo::FullName() const {
    if (compose_name_ != nullptr) return compose_name_(*this, true);
    const std::string ns = Namespace();
    return ns.empty() ? Name() : ns + "." + Name();
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    // The walk starts at `base`, so a type is not a subclass of itself.
    for (const TypeInfo* b = base; b != nullptr; b = b->base) {
        if (b == &other) return true;
    }
    return false;
}

namespace {

// Depth-first through interfaces that extend other interfaces; it ends only because an interface
// never leads back to itself.
bool ImplementsInterface(const TypeInfo& type, const TypeInfo& target) {
    for (const TypeInfo* i : type.interfaces) {
        if (i == &target || ImplementsInterface(*i, target)) return true;
    }
    return false;
}

} // namespace

bool TypeInfo::IsAssignableTo(const TypeInfo& target) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        if (t == &target || ImplementsInterface(*t, target)) return true;
    }
    return false;
}

const MemberInfo* TypeInfo::FindMember(std::string_view member) const {
    // The most derived type is searched first, so a member hides an inherited one of the same
    // name.
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const MemberInfo& m : t->members) {
            if (m.name == member) return &m;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == method) return &m;
        }
    }
    return nullptr;
}

bool TypeInfo::HasAttribute(std::string_view attribute) const {
    for (const std::string& a : attributes) {
        if (a == attribute) return true;
    }
    return false;
}

void* TypeInfo::Upcast(void* obj, const TypeInfo& target) const {
    const TypeInfo* t = this;
    while (t != nullptr && t != &target) {
        if (t->base == nullptr) return nullptr;
        // Each hop has its own pointer adjustment, since a base subobject may lie at another
        // address than the whole object. Going from C to A through B applies C's `to_base`, then
        // B's.
        obj = t->to_base(obj);
        t = t->base;
    }
    return t == nullptr ? nullptr : obj;
}

const ImplicitConversion* TypeInfo::FindImplicitFrom(const TypeInfo& source) const {
    for (const ImplicitConversion& c : implicit_from) {
        if (c.source == &source) return &c;
    }
    return nullptr;
}

const std::string* TypeInfo::EnumName(std::int64_t number) const {
    // When several enumerators share a number, the first declared gives the name: with A = 1 and B
    // = 1, the number 1 yields "A".
    for (const auto& [n, v] : enumerators) {
        if (v == number) return &n;
    }
    return nullptr;
}

const std::int64_t* TypeInfo::EnumValue(std::string_view enumerator) const {
    for (const auto& [n, v] : enumerators) {
        if (n == enumerator) return &v;
    }
    return nullptr;
}

} // namespace Engine::Reflect
