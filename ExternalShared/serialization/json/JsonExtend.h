#pragma once

#include "ExternalShared/serialization/json/JsonImporters.h"

#include <cstdint>
#include <string>

namespace WJson {

// The five conversions the mapper registers in its custom table at start, ahead of the
// built-in ones. Numbers are read and written invariantly, the same on every device.
class JsonExtend {
public:
    // Plain narrowing.
    static float DoubleToSingle(const double& value);
    // A decimal integer, surrounding white space allowed; other text is std::invalid_argument,
    // a number beyond 32 bits std::overflow_error.
    static std::int32_t StringToInt(const std::string& value);
    static std::string IntToString(const std::int32_t& value);
    // True exactly for "1"; "true" too gives false.
    static bool StringToBool(const std::string& value);
    // A floating-point number; other text is std::invalid_argument.
    static float StringToSingle(const std::string& value);

    // Registers the five, through importers made once and kept.
    static void AddExtends(const JsonImporters::Add& add);
};

} // namespace WJson
