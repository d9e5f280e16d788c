#pragma once

#include "Engine/reflect/TypeOf.h"
#include "ExternalShared/collections/ElementText.h"
#include "TypeMetadata.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A small model of source text: each unit writes itself into a text builder with the
// indented Unix-style appenders, so generated files never hold a carriage return.
namespace Generator {

class CodeUnit {
public:
    virtual ~CodeUnit() = default;
    virtual void Compile(std::string& sb) const = 0;
};

namespace Detail {

// A value as the generated source shows it: texts and characters as they are, numbers in the
// invariant format, booleans as True/False, enumerators by name.
template <class T> std::string TextOf(const T& value) {
    if constexpr (std::is_same_v<T, char>) {
        // A character is itself, not its code.
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<T>) {
        const auto& info = Engine::Reflect::TypeOf<T>();
        const std::string* name = info.EnumName(static_cast<std::int64_t>(value));
        return name != nullptr ? *name : std::to_string(static_cast<std::int64_t>(value));
    } else {
        return Vexo::Elements::ToText(value);
    }
}

// The type a unit needs; an unset one is the null-reference failure.
const TypeMetadata& Require(const TypeMetadata* type);

} // namespace Detail

class GComment : public CodeUnit {
public:
    std::string Comment;

    GComment() = default;
    GComment(std::string comment) : Comment(std::move(comment)) {}
    GComment(const char* comment) : Comment(comment) {}
    // Any other value by its text form; an enumerator by its name.
    template <class T>
    requires(!std::is_convertible_v<T, std::string>) GComment(const T& value)
        : Comment(Detail::TextOf(value)) {}

    void Compile(std::string& sb) const override;
};

class Parameter : public CodeUnit {
public:
    const TypeMetadata* Type = nullptr;
    std::string Name;
    std::optional<GComment> Comment;

    Parameter() = default;
    Parameter(const TypeMetadata& type, std::string name) : Type(&type), Name(std::move(name)) {}
    Parameter(const TypeMetadata& type, std::string name, GComment comment)
        : Type(&type), Name(std::move(name)), Comment(std::move(comment)) {}

    void Compile(std::string& sb) const override;
};

class GMethod : public CodeUnit {
public:
    std::optional<GComment> Comment;
    std::string Modifier = "public static";
    std::string MethodName;
    // None writes no parameters.
    std::optional<std::vector<Parameter>> InputParameters;
    const TypeMetadata* ReturnType = nullptr;

    GMethod() = default;
    GMethod(std::string methodName, const TypeMetadata& returnType)
        : MethodName(std::move(methodName)), ReturnType(&returnType) {}
    GMethod(std::string methodName, const TypeMetadata& returnType, Parameter parameter)
        : MethodName(std::move(methodName)), InputParameters(std::vector<Parameter>{std::move(parameter)}),
          ReturnType(&returnType) {}
    GMethod(std::string methodName, const TypeMetadata& returnType, const std::vector<Parameter>& parameters)
        : MethodName(std::move(methodName)), InputParameters(parameters), ReturnType(&returnType) {}

    void Compile(std::string& sb) const override;
};

class Variable : public CodeUnit {
public:
    std::string Modifier = "public static";
    const TypeMetadata* Type = nullptr;
    std::string Name;
    // None or empty writes no initialiser.
    std::optional<std::string> DefaultValue;

    Variable() = default;
    Variable(const TypeMetadata& type, std::string name) : Type(&type), Name(std::move(name)) {}
    Variable(const TypeMetadata& type, std::string name, std::string defaultValue)
        : Type(&type), Name(std::move(name)), DefaultValue(std::move(defaultValue)) {}

    void Compile(std::string& sb) const override;
};

template <class T> class DefaultValue : public CodeUnit {
public:
    std::optional<GComment> Comment;
    T Value{};

    DefaultValue() = default;
    DefaultValue(T value) : Value(std::move(value)) {}
    DefaultValue(T value, GComment comment) : Comment(std::move(comment)), Value(std::move(value)) {}

    void Compile(std::string& sb) const override {
        sb += Detail::TextOf(Value);
        if (Comment) Comment->Compile(sb);
    }
};

namespace Detail {
void CompileArrayVariable(std::string& sb, const std::string& modifier, const TypeMetadata* type,
                          const std::string& name, const std::vector<const CodeUnit*>* values);
} // namespace Detail

template <class T> class ArrayVariable : public CodeUnit {
public:
    std::string Modifier = "public static";
    const TypeMetadata* Type = &TypeMetadata::Get<T>();
    std::string Name;
    // None writes no initialiser.
    std::optional<std::vector<Generator::DefaultValue<T>>> DefaultValues;

    ArrayVariable() = default;
    explicit ArrayVariable(std::string name) : Name(std::move(name)) {}
    ArrayVariable(std::string name, Generator::DefaultValue<T> value)
        : Name(std::move(name)), DefaultValues(std::vector<Generator::DefaultValue<T>>{std::move(value)}) {}
    ArrayVariable(std::string name, std::vector<Generator::DefaultValue<T>> values)
        : Name(std::move(name)), DefaultValues(std::move(values)) {}

    void Compile(std::string& sb) const override {
        if (!DefaultValues) {
            Detail::CompileArrayVariable(sb, Modifier, Type, Name, nullptr);
            return;
        }
        std::vector<const CodeUnit*> values;
        values.reserve(DefaultValues->size());
        for (const auto& value : *DefaultValues)
            values.push_back(&value);
        Detail::CompileArrayVariable(sb, Modifier, Type, Name, &values);
    }
};

class SwitchOption : public CodeUnit {
public:
    std::string Condition;
    std::string Body;

    void Compile(std::string& sb) const override;
};

// An option whose body is the value it returns.
class SwitchOptionReturn : public SwitchOption {
public:
    void Compile(std::string& sb) const override;
};

class Switch : public CodeUnit {
public:
    std::string InputParameterName;
    std::vector<std::shared_ptr<SwitchOption>> Options;
    std::string DefaultReturnValue;

    void Compile(std::string& sb) const override;
};

// A method whose body is one switch over its input.
class GetMethodWithInput : public CodeUnit {
public:
    std::shared_ptr<GMethod> Method;
    std::shared_ptr<Generator::Switch> Switch;

    GetMethodWithInput() = default;
    GetMethodWithInput(std::shared_ptr<GMethod> method, std::shared_ptr<Generator::Switch> body)
        : Method(std::move(method)), Switch(std::move(body)) {}

    void Compile(std::string& sb) const override;
};

} // namespace Generator
