/*
 * Supplies five scalar conversions as type-erased importers and registers them through a callback.
 * Each typed function is wrapped once into a form taking untyped pointers, and the wrappers live
 * in a static set that AddExtends reads. A conversion that fails throws out of the importer,
 * before the target is assigned.
 */
#include "ExternalShared/serialization/json/JsonExtend.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/core/NumberParse.h"
#include "Engine/reflect/TypeOf.h"

#include <stdexcept>

namespace WJson {

using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeOf;

namespace {

// The conversion is a template argument, so the lambda captures nothing. Its casts are unchecked:
// json must point to a TJson and target to a live TValue, which is assigned to, not constructed.
template <class TJson, class TValue, TValue (*Convert)(const TJson&)> ImporterFunc Importer() {
    return [](const void* json, void* target) {
        *static_cast<TValue*>(target) = Convert(*static_cast<const TJson*>(json));
    };
}

struct CachedImporters {
    ImporterFunc double_to_single = Importer<double, float, &JsonExtend::DoubleToSingle>();
    ImporterFunc string_to_int = Importer<std::string, std::int32_t, &JsonExtend::StringToInt>();
    ImporterFunc int_to_string = Importer<std::int32_t, std::string, &JsonExtend::IntToString>();
    ImporterFunc string_to_bool = Importer<std::string, bool, &JsonExtend::StringToBool>();
    ImporterFunc string_to_single = Importer<std::string, float, &JsonExtend::StringToSingle>();
};

// Built on the first call and then shared; the language makes that initialisation run once even
// with several threads.
const CachedImporters& Cached() {
    static const CachedImporters cached;
    return cached;
}

} // namespace

float JsonExtend::DoubleToSingle(const double& value) { return static_cast<float>(value); }

std::int32_t JsonExtend::StringToInt(const std::string& value) { return JsonImporters::ParseInt32(value); }

std::string JsonExtend::IntToString(const std::int32_t& value) { return Engine::NumberFormat::ToString(value); }

// No input is rejected: "0", an empty string and " 1" all give false.
bool JsonExtend::StringToBool(const std::string& value) { return value == "1"; }

float JsonExtend::StringToSingle(const std::string& value) {
    float result = 0;
    // White space is the only leniency asked of the parser, and a failed parse becomes an
    // exception so the initial 0 is never returned as a result.
    if (!Engine::TryParseFloat(value, result, Engine::ParseStyle::AllowWhitespace))
        throw std::invalid_argument("Input string was not in a correct format.");
    return result;
}

// Each pair of types must match the template arguments of its importer, source first, because
// nothing checks the pointers later. Registering the double to float importer under other types
// would make it read the wrong kind of object.
void JsonExtend::AddExtends(const JsonImporters::Add& add) {
    const CachedImporters& c = Cached();
    add(TypeOf<double>(), TypeOf<float>(), c.double_to_single);
    add(TypeOf<std::string>(), TypeOf<std::int32_t>(), c.string_to_int);
    add(TypeOf<std::int32_t>(), TypeOf<std::string>(), c.int_to_string);
    add(TypeOf<std::string>(), TypeOf<bool>(), c.string_to_bool);
    add(TypeOf<std::string>(), TypeOf<float>(), c.string_to_single);
}

} // namespace WJson
