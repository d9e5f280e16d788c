#pragma once

#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace WJson {

struct CompactForm;

// Non-validating writer that appends values, one after another and without separators, to one
// text of the running game. Floating values have three decimals ("2.000"); strings are escaped as by
// JsonWriter. For one thread at a time: take the text before the next GetWriter.
class JsonTokenizer {
public:
    // Empties the shared text and returns it.
    static std::string& GetWriter();

    static void Write(bool value);
    static void Write(std::int32_t value);
    static void Write(std::int64_t value);
    static void Write(std::uint64_t value);
    // Three decimals; non-finite values unquoted ("NaN", "Infinity", "-Infinity").
    static void Write(float value);
    // The pattern "0.000", then ".0" when the text holds neither '.' nor 'E'.
    static void Write(double value);
    static void Write(std::string_view value);
    // nullptr writes the null literal.
    static void Write(const char* value);
    static void Write(const Engine::Vector2& value);
    static void Write(const Engine::Vector3& value);
    static void Write(const Engine::Vector4& value);
    static void Write(const Engine::Quaternion& value);
    static void Write(const Engine::Rect& value);

    // The quoted, escaped text.
    static void PutString(std::string_view text);

private:
    static void Compact(const CompactForm& form);
};

} // namespace WJson
