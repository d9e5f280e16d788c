/*
 * Builds JSON text by plain appends to one shared string, with no record of nesting, commas or
 * earlier calls. A caller starts with GetWriter and can add brackets, names and separators to the
 * returned string itself; values from Write land in the same string, in the order of the calls.
 * Vectors, quaternions and rectangles go through CompactOf and AppendCompact and use the same
 * float format as plain floats.
 */
#include "ExternalShared/serialization/json/JsonTokenizer.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

#include "Engine/core/NumberFormat.h"
#include "ExternalShared/serialization/json/JsonCompactForm.h"
#include "ExternalShared/serialization/json/JsonEscape.h"

namespace WJson {

namespace {

std::string& Shared() { return FrameworkStatics::StateOf<JsonTokenizer, std::string>(); }

void AppendFloat(std::string& out, float value) { Engine::NumberFormat::AppendTo(out, value, "F3"); }

} // namespace

std::string& JsonTokenizer::GetWriter() {
    Shared().clear();
    return Shared();
}

void JsonTokenizer::Write(bool value) { Shared() += value ? "true" : "false"; }

void JsonTokenizer::Write(std::int32_t value) { Engine::NumberFormat::AppendTo(Shared(), value); }

void JsonTokenizer::Write(std::int64_t value) { Engine::NumberFormat::AppendTo(Shared(), value); }

void JsonTokenizer::Write(std::uint64_t value) { Engine::NumberFormat::AppendTo(Shared(), value); }

void JsonTokenizer::Write(float value) { AppendFloat(Shared(), value); }

void JsonTokenizer::Write(double value) {
    std::string& out = Shared();
    // The search for a point or exponent begins where this number starts; from the front of the
    // shared text, the point of an earlier value such as 1.500 would count as this one's.
    const std::size_t start = out.size();
    Engine::NumberFormat::AppendTo(out, value, "0.000");
    if (out.find_first_of(".E", start) == std::string::npos) out += ".0";
}

void JsonTokenizer::Write(std::string_view value) { PutString(value); }

void JsonTokenizer::Write(const char* value) {
    // Tested first because making a string_view from a null pointer is undefined behaviour.
    if (value == nullptr) {
        Shared() += "null";
    } else {
        PutString(value);
    }
}

void JsonTokenizer::PutString(std::string_view text) {
    std::string& out = Shared();
    out += '"';
    EscapeJsonString(text, [&out](std::string_view piece) { out.append(piece); });
    out += '"';
}

void JsonTokenizer::Compact(const CompactForm& form) { AppendCompact(Shared(), form, &AppendFloat); }

void JsonTokenizer::Write(const Engine::Vector2& value) { Compact(CompactOf(value)); }
void JsonTokenizer::Write(const Engine::Vector3& value) { Compact(CompactOf(value)); }
void JsonTokenizer::Write(const Engine::Vector4& value) { Compact(CompactOf(value)); }
void JsonTokenizer::Write(const Engine::Quaternion& value) { Compact(CompactOf(value)); }
void JsonTokenizer::Write(const Engine::Rect& value) { Compact(CompactOf(value)); }

} // namespace WJson
