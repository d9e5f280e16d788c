/*
 * Describes an event as plain data: a sender and a receiver, a method name for each, and a list of
 * typed parameters. A parameter is a tagged record with one field per kind, where ParamType names
 * the field that counts. ForType builds one from a C++ type, with or without a default value, by
 * going through the setters, which keep tag and field in step. Reading goes through
 * GetCurrentParam or through the getter of one kind, which ignores the tag.
 */
#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// Only declared here: VexoBehaviour.h includes this header for its event tables, so including it
// back would be circular.
class VexoBehaviour;

// Editor-time event records: wired in the editor, they do nothing at run time.
enum class ParamTypeEnum : int32_t {
    boolParam = 0,
    intParam = 1,
    stringParam = 2,
    floatParam = 3,
    objectParam = 4,
    transformParam = 5,
    vector3Param = 6,
    unhandledParam = 7,
};

const char* ParamTypeName(ParamTypeEnum type);

class VexoEventParam {
public:
    // The value of the current type; none (monostate) for objectParam and unhandledParam.
    using Value = std::variant<std::monostate, bool, int32_t, std::string, float, Engine::Transform*, Engine::Vector3>;

    // A fresh parameter reads as boolParam with the value false, not as unhandledParam.
    VexoEventParam() = default;

    // From a parameter's type: int, string, float, bool, transform and three-float vector get
    // their type with an empty value; anything else is unhandled.
    template <class T>
    static VexoEventParam ForType() {
        VexoEventParam param;
        // The match is exact, with no conversions: ForType<double>() and ForType<int16_t>() both
        // end in the unhandled branch.
        if constexpr (std::is_same_v<T, int32_t>) {
            param.IntParameter(0);
        } else if constexpr (std::is_same_v<T, std::string>) {
            param.StringParameter("");
        } else if constexpr (std::is_same_v<T, float>) {
            param.FloatParameter(0.0f);
        } else if constexpr (std::is_same_v<T, bool>) {
            param.BoolParameter(false);
        } else if constexpr (std::is_same_v<T, Engine::Transform*>) {
            param.TransformParameter(nullptr);
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            param.Vector3Parameter(Engine::Vector3());
        } else {
            param.ParamType = ParamTypeEnum::unhandledParam;
        }
        return param;
    }
    // The same types, the value taken from the parameter's default.
    template <class T>
    static VexoEventParam ForType(const T& defaultValue) {
        // Sets the tag first, so a type that no branch below matches stays unhandledParam and its
        // default is dropped. T is deduced from the argument: ForType(2.5f) gives floatParam with
        // 2.5, while ForType(2.5) is a double and a string literal is a char array, so both are
        // unhandled.
        VexoEventParam param = ForType<T>();
        if constexpr (std::is_same_v<T, int32_t>) {
            param.IntParameter(defaultValue);
        } else if constexpr (std::is_same_v<T, std::string>) {
            param.StringParameter(defaultValue);
        } else if constexpr (std::is_same_v<T, float>) {
            param.FloatParameter(defaultValue);
        } else if constexpr (std::is_same_v<T, bool>) {
            param.BoolParameter(defaultValue);
        } else if constexpr (std::is_same_v<T, Engine::Transform*>) {
            param.TransformParameter(defaultValue);
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            param.Vector3Parameter(defaultValue);
        }
        return param;
    }

    // Writing this directly changes which field is read without touching any value; the setters
    // change both together.
    ParamTypeEnum ParamType = ParamTypeEnum::boolParam;

    bool BoolParameter() const { return boolParameter; }
    void BoolParameter(bool value);
    int32_t IntParameter() const { return intParameter; }
    void IntParameter(int32_t value);
    // Refers to the member itself, so a later StringParameter call changes what the caller sees,
    // and the reference must not outlive this object.
    const std::string& StringParameter() const { return stringParameter; }
    void StringParameter(std::string value);
    float FloatParameter() const { return floatParameter; }
    void FloatParameter(float value);
    Engine::Transform* TransformParameter() const { return transformParameter.Get(); }
    void TransformParameter(Engine::Transform* value);
    const Engine::Vector3& Vector3Parameter() const { return vector3Parameter; }
    void Vector3Parameter(const Engine::Vector3& value);

    Value GetCurrentParam() const;
    // "(<type> = <value>)".
    std::string ToString() const;

private:
    // Separate fields rather than shared storage, so switching kinds does not erase the values of
    // the others.
    bool boolParameter = false;
    int32_t intParameter = 0;
    std::string stringParameter;
    float floatParameter = 0.0f;
    Engine::Ref<Engine::Transform> transformParameter;
    Engine::Vector3 vector3Parameter;
};

class VexoEvent {
public:
    std::string SenderMethod;
    // Either end may resolve to null; test the result of Get before using it, as ToString does.
    Engine::Ref<VexoBehaviour> Sender;
    Engine::Ref<VexoBehaviour> Receiver;
    std::string ReceiverMethod;
    std::vector<VexoEventParam> Parameters;

    // "SenderMethod: m | Sender: name | Receiver: name | ReceiverMethod: m | Parameters: (..), (..)";
    // a missing sender or receiver reads " ".
    std::string ToString() const;
};

class VexoEventHandler {
public:
    // Drops the event: neither the receiver nor its named method is reached.
    void Invoke(const VexoEvent& e) { (void)e; }
};
