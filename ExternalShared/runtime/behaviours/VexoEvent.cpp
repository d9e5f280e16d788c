/*
 * Stores parameter values by kind and turns parameters and whole events into readable text. Each
 * setter writes its own field and then ParamType, and that tag alone decides which field
 * GetCurrentParam and ToString read. VexoEvent's text is built on top of the parameters' text,
 * which in turn takes its label from ParamTypeName.
 */
#include "ExternalShared/runtime/behaviours/VexoEvent.h"

#include "Engine/core/NumberFormat.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

const char* ParamTypeName(ParamTypeEnum type) {
    switch (type) {
    case ParamTypeEnum::boolParam: return "boolParam";
    case ParamTypeEnum::intParam: return "intParam";
    case ParamTypeEnum::stringParam: return "stringParam";
    case ParamTypeEnum::floatParam: return "floatParam";
    case ParamTypeEnum::objectParam: return "objectParam";
    case ParamTypeEnum::transformParam: return "transformParam";
    case ParamTypeEnum::vector3Param: return "vector3Param";
    case ParamTypeEnum::unhandledParam: return "unhandledParam";
    }
    // Reached when the enum holds a number with no enumerator, such as 8 from a cast; the label is
    // then the same as for unhandledParam.
    return "unhandledParam";
}

// The other fields keep their old values: after IntParameter(5) and then BoolParameter(true),
// GetCurrentParam gives true while IntParameter() still returns 5.
void VexoEventParam::BoolParameter(bool value) {
    boolParameter = value;
    ParamType = ParamTypeEnum::boolParam;
}
void VexoEventParam::IntParameter(int32_t value) {
    intParameter = value;
    ParamType = ParamTypeEnum::intParam;
}
void VexoEventParam::StringParameter(std::string value) {
    stringParameter = std::move(value);
    ParamType = ParamTypeEnum::stringParam;
}
void VexoEventParam::FloatParameter(float value) {
    floatParameter = value;
    ParamType = ParamTypeEnum::floatParam;
}
void VexoEventParam::TransformParameter(Engine::Transform* value) {
    transformParameter = value;
    ParamType = ParamTypeEnum::transformParam;
}
void VexoEventParam::Vector3Parameter(const Engine::Vector3& value) {
    vector3Parameter = value;
    ParamType = ParamTypeEnum::vector3Param;
}

VexoEventParam::Value VexoEventParam::GetCurrentParam() const {
    switch (ParamType) {
    case ParamTypeEnum::boolParam: return boolParameter;
    case ParamTypeEnum::intParam: return intParameter;
    case ParamTypeEnum::stringParam: return stringParameter;
    case ParamTypeEnum::floatParam: return floatParameter;
    // A reference that resolves to null still selects the Transform* alternative, holding nullptr,
    // so callers must test the pointer as well as check for monostate.
    case ParamTypeEnum::transformParam: return transformParameter.Get();
    case ParamTypeEnum::vector3Param: return vector3Parameter;
    default: return std::monostate();
    }
}

std::string VexoEventParam::ToString() const {
    std::string value;
    switch (ParamType) {
    case ParamTypeEnum::boolParam: value = Engine::NumberFormat::ToString(boolParameter); break;
    case ParamTypeEnum::intParam: value = Engine::NumberFormat::ToString(intParameter); break;
    case ParamTypeEnum::stringParam: value = stringParameter; break;
    case ParamTypeEnum::floatParam: value = Engine::NumberFormat::ToString(floatParameter); break;
    case ParamTypeEnum::transformParam:
        // With no transform the value stays empty and the result is "(transformParam = )".
        if (const Engine::Transform* transform = transformParameter.Get()) value = transform->Name();
        break;
    case ParamTypeEnum::vector3Param:
        // The vector brings its own brackets, so the full text nests them: "(vector3Param = (x, y,
        // z))".
        value.append("(").append(Engine::NumberFormat::Format(vector3Parameter.x, "F1"));
        value.append(", ").append(Engine::NumberFormat::Format(vector3Parameter.y, "F1"));
        value.append(", ").append(Engine::NumberFormat::Format(vector3Parameter.z, "F1")).append(")");
        break;
    // Kinds without a stored value leave it empty, as in "(unhandledParam = )".
    default: break;
    }
    std::string text = "(";
    text.append(ParamTypeName(ParamType)).append(" = ").append(value).append(")");
    return text;
}

std::string VexoEvent::ToString() const {
    // Resolved once each, so the null test and the Name call below use the same pointer.
    const VexoBehaviour* sender = Sender.Get();
    const VexoBehaviour* receiver = Receiver.Get();
    std::string text = "SenderMethod: ";
    text.append(SenderMethod);
    text.append(" | Sender: ").append(sender ? sender->Name() : std::string(" "));
    text.append(" | Receiver: ").append(receiver ? receiver->Name() : std::string(" "));
    text.append(" | ReceiverMethod: ").append(ReceiverMethod);
    text.append(" | Parameters: ");
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        // The separator goes before every parameter but the first, so an empty list ends the text
        // right after "Parameters: ".
        if (i > 0) text += ", ";
        text += Parameters[i].ToString();
    }
    return text;
}
