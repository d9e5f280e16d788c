#pragma once

#include "Engine/reflect/TypeInfo.h"
#include "Engine/reflect/TypeOf.h"

#include <string>
#include <vector>

// One registry type as the code generators see it, with the predicates they branch on.
// Get hands out one instance per type for the whole process.
class TypeMetadata {
public:
    using TypeInfo = Engine::Reflect::TypeInfo;

    static const TypeMetadata& Get(const TypeInfo& type);
    template <class T> static const TypeMetadata& Get() { return Get(Engine::Reflect::TypeOf<T>()); }

    virtual ~TypeMetadata() = default;

    const TypeInfo& AsType() const { return *type; }

    virtual std::string Name() const;
    virtual std::string Namespace() const;
    virtual std::string FullName() const;

    virtual bool IsBoolean() const;
    virtual bool IsByte() const;
    virtual bool IsInt32() const;
    virtual bool IsUInt32() const;
    virtual bool IsInt64() const;
    virtual bool IsUInt16() const;
    virtual bool IsUInt64() const;
    virtual bool IsString() const;
    virtual bool IsSingle() const;

    // Every registered type is visible to the generators.
    virtual bool IsPublic() const { return true; }
    // Value types and strings cannot be derived from; classes can.
    virtual bool IsSealed() const;
    virtual bool IsGenericType() const;
    virtual bool IsClass() const;
    virtual bool IsPrimitive() const;
    virtual bool IsValueType() const;
    virtual bool IsEnum() const;
    // The registry has no fixed-size array kind; array code is written by ArrayVariable.
    virtual bool IsArray() const { return false; }

    virtual bool IsList() const;
    virtual bool IsHashset() const;
    virtual bool IsBufferedList() const;
    virtual bool IsVaryingVector3List() const;
    virtual bool IsVaryingVector2List() const;
    virtual bool IsVaryingIntList() const;
    virtual bool IsVaryingUInt16List() const;
    virtual bool IsDictionary() const;

    // nullptr when the type has no such argument.
    virtual const TypeMetadata* GetFirstGenericArgument() const;
    virtual const TypeMetadata* GetSecondGenericArgument() const;
    virtual std::vector<const TypeMetadata*> GetGenericArguments() const;

protected:
    explicit TypeMetadata(const TypeInfo& wrapped) : type(&wrapped) {}

private:
    const TypeInfo* type;
};

// Placeholders the inspector tools extend; they hold nothing.
class ClassMetadata {};
class FieldMetadata {};
class MethodMetadata {};
class ParameterMetadata {};
class PropertyMetadata {};
class AttributeMetadata {};
