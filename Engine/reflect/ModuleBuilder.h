#pragma once

#include "Engine/reflect/TypeOf.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine::Reflect {

namespace Detail {

// Adds `member` to `owner`, refusing a second member of the same name.
void AddMember(TypeInfo& owner, MemberInfo member, unsigned flags);
void AddMethod(TypeInfo& owner, MethodInfo method, unsigned flags);
void AddRename(TypeInfo& owner, std::string from, std::string to);

// The byte offset of a field, where it is the same in every object: a standard-layout type
// has no virtual bases and no virtual functions. Nothing in the storage is read.
template <class T, class M> std::ptrdiff_t OffsetOf(M T::*field) {
    if constexpr (std::is_standard_layout_v<T> && !std::is_polymorphic_v<T>) {
        alignas(T) unsigned char storage[sizeof(T)];
        const T* object = reinterpret_cast<const T*>(storage);
        return reinterpret_cast<const unsigned char*>(&(object->*field)) - storage;
    } else {
        return -1;
    }
}

template <class F, class T> using GetterResult = std::remove_cvref_t<std::invoke_result_t<F, const T&>>;

} // namespace Detail

// Declares the members of one record type, in declaration order. Private members are reachable
// when the registration function is a friend or a static member of the class.
template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(TypeInfo& info) : info_(&info) {}

    template <class B> ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        info_->base = &TypeOf<B>();
        info_->to_base = [](void* obj) -> void* { return static_cast<B*>(static_cast<T*>(obj)); };
        return *this;
    }
    template <class I> ClassBuilder& Implements() {
        info_->interfaces.push_back(&TypeOf<I>());
        return *this;
    }
    // Abstract in the model even where the C++ class can be constructed.
    ClassBuilder& Abstract() {
        info_->is_abstract = true;
        info_->create = nullptr;
        return *this;
    }
    // A generic record (made from a class template).
    ClassBuilder& Generic() {
        info_->is_generic = true;
        return *this;
    }
    ClassBuilder& SerializeStatics() {
        info_->json_serialize_statics = true;
        return *this;
    }
    // On reading, a JSON name equal to `from` is taken as `to`; a second `from` is refused.
    ClassBuilder& Rename(std::string from, std::string to) {
        Detail::AddRename(*info_, std::move(from), std::move(to));
        return *this;
    }
    // On reading, a JSON name equal to `name` is skipped with its value.
    ClassBuilder& Delete(std::string name) {
        info_->json_deletes.push_back(std::move(name));
        return *this;
    }
    // A user-defined conversion from S, for readers that meet an S where a T is declared.
    template <class S> ClassBuilder& ImplicitFrom(std::function<T(const S&)> convert) {
        ImplicitConversion c;
        c.source = &TypeOf<S>();
        c.convert = [convert = std::move(convert)](const void* src, void* dst) {
            *static_cast<T*>(dst) = convert(*static_cast<const S*>(src));
        };
        info_->implicit_from.push_back(std::move(c));
        return *this;
    }
    ClassBuilder& Attribute(std::string name) {
        info_->attributes.push_back(std::move(name));
        return *this;
    }
    // A class attribute that changes the entry itself (the JSON mapper's renames and deletes).
    template <class A>
        requires requires(const A& a, TypeInfo& t) { a.ApplyTo(t); }
    ClassBuilder& Attribute(const A& attribute) {
        attribute.ApplyTo(*info_);
        return *this;
    }

    template <class M>
    ClassBuilder& Field(std::string name, M T::*field, unsigned flags = MemberFlags::None) {
        MemberInfo m = Start<M>(std::move(name));
        m.address = [field](void* obj) -> void* { return &(static_cast<T*>(obj)->*field); };
        m.offset = Detail::OffsetOf(field);
        Detail::AddMember(*info_, std::move(m), flags);
        return *this;
    }
    template <class M>
    ClassBuilder& StaticField(std::string name, M* field, unsigned flags = MemberFlags::None) {
        MemberInfo m = Start<std::remove_cv_t<M>>(std::move(name));
        m.is_static = true;
        m.is_const = std::is_const_v<M>;
        m.address = [field](void*) -> void* { return const_cast<std::remove_cv_t<M>*>(field); };
        Detail::AddMember(*info_, std::move(m), flags);
        return *this;
    }
    // A constant: listed, readable, never written or read by the serializers.
    template <class M>
    ClassBuilder& Constant(std::string name, const M* value, unsigned flags = MemberFlags::None) {
        MemberInfo m = Start<M>(std::move(name));
        m.is_static = true;
        m.is_const = true;
        m.address = [value](void*) -> void* { return const_cast<M*>(value); };
        Detail::AddMember(*info_, std::move(m), flags);
        return *this;
    }
    // A property: `getter` is a const member function or a callable on const T&; `setter`
    // (optional) a member function or a callable on (T&, value).
    template <class G, class S = std::nullptr_t>
    ClassBuilder& Property(std::string name, G getter, S setter = nullptr,
                           unsigned flags = MemberFlags::None) {
        using M = Detail::GetterResult<G, T>;
        MemberInfo m = Start<M>(std::move(name));
        m.is_field = false;
        m.get = [getter](const void* obj, void* out) {
            *static_cast<M*>(out) = std::invoke(getter, *static_cast<const T*>(obj));
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            m.set = [setter](void* obj, const void* in) {
                std::invoke(setter, *static_cast<T*>(obj), *static_cast<const M*>(in));
            };
        }
        Detail::AddMember(*info_, std::move(m), flags);
        return *this;
    }
    template <class G, class S = std::nullptr_t>
    ClassBuilder& StaticProperty(std::string name, G getter, S setter = nullptr,
                                 unsigned flags = MemberFlags::None) {
        using M = std::remove_cvref_t<std::invoke_result_t<G>>;
        MemberInfo m = Start<M>(std::move(name));
        m.is_field = false;
        m.is_static = true;
        m.get = [getter](const void*, void* out) { *static_cast<M*>(out) = std::invoke(getter); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            m.set = [setter](void*, const void* in) { std::invoke(setter, *static_cast<const M*>(in)); };
        }
        Detail::AddMember(*info_, std::move(m), flags);
        return *this;
    }
    ClassBuilder& StaticMethod(std::string name, void (*fn)(), unsigned flags = MemberFlags::None) {
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [fn](void*) { fn(); };
        Detail::AddMethod(*info_, std::move(m), flags);
        return *this;
    }
    ClassBuilder& Method(std::string name, void (T::*fn)(), unsigned flags = MemberFlags::None) {
        MethodInfo m;
        m.name = std::move(name);
        m.is_static = false;
        m.invoke = [fn](void* obj) { (static_cast<T*>(obj)->*fn)(); };
        Detail::AddMethod(*info_, std::move(m), flags);
        return *this;
    }

    const TypeInfo& Info() const { return *info_; }

private:
    template <class M> MemberInfo Start(std::string name) {
        MemberInfo m;
        m.name = std::move(name);
        m.type = &TypeOf<M>();
        m.declaring = info_;
        return m;
    }

    TypeInfo* info_;
};

template <class E> class EnumBuilder {
public:
    explicit EnumBuilder(TypeInfo& info) : info_(&info) {}

    EnumBuilder& Value(std::string name, E value) {
        info_->enumerators.emplace_back(std::move(name), static_cast<std::int64_t>(value));
        return *this;
    }
    const TypeInfo& Info() const { return *info_; }

private:
    TypeInfo* info_;
};

// Handed to a module's registration function; every type it declares joins the module in the
// order of these calls.
class ModuleBuilder {
public:
    explicit ModuleBuilder(Module& module) : module_(&module) {}

    // A reference record (held by std::shared_ptr where "none" is possible).
    template <class T> ClassBuilder<T> Class(std::string name, std::string ns = "") {
        return ClassBuilder<T>(Add(TypeOf<T>(), Kind::Class, std::move(name), std::move(ns)));
    }
    // A value record: copied by value, starts zeroed.
    template <class T> ClassBuilder<T> Struct(std::string name, std::string ns = "") {
        return ClassBuilder<T>(Add(TypeOf<T>(), Kind::Struct, std::move(name), std::move(ns)));
    }
    template <class T> ClassBuilder<T> Interface(std::string name, std::string ns = "") {
        return ClassBuilder<T>(Add(TypeOf<T>(), Kind::Interface, std::move(name), std::move(ns)));
    }
    template <class E> EnumBuilder<E> Enum(std::string name, std::string ns = "") {
        static_assert(std::is_enum_v<E>);
        return EnumBuilder<E>(Add(TypeOf<E>(), Kind::Enum, std::move(name), std::move(ns)));
    }

    const std::string& Name() const { return module_->name; }

private:
    TypeInfo& Add(const TypeInfo& slot, Kind kind, std::string name, std::string ns);

    Module* module_;
};

} // namespace Engine::Reflect
