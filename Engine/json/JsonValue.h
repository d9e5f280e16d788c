#pragma once

#include "Engine/json/JsonLimits.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// A plain JSON tree for messages and settings that have no reflected record type: the back
// end's requests and answers, profiles, the deployment settings. Objects keep their members
// in insertion order. Parsing is depth-limited like the field-name JSON and never throws.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : data_(value) {}
    JsonValue(int value) : data_(static_cast<std::int64_t>(value)) {}
    JsonValue(std::int64_t value) : data_(value) {}
    JsonValue(double value) : data_(value) {}
    JsonValue(const char* value) : data_(std::string(value)) {}
    JsonValue(std::string value) : data_(std::move(value)) {}
    JsonValue(std::string_view value) : data_(std::string(value)) {}
    static JsonValue MakeObject() { return JsonValue(Object{}); }
    static JsonValue MakeArray() { return JsonValue(Array{}); }

    bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool IsBool() const { return std::holds_alternative<bool>(data_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(data_); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(data_); }
    bool IsString() const { return std::holds_alternative<std::string>(data_); }
    bool IsArray() const { return std::holds_alternative<Array>(data_); }
    bool IsObject() const { return std::holds_alternative<Object>(data_); }

    // The value, or `fallback` when it is of another kind.
    bool AsBool(bool fallback = false) const;
    std::int64_t AsInteger(std::int64_t fallback = 0) const;
    double AsNumber(double fallback = 0.0) const;
    const std::string& AsString() const; // the empty text for other kinds
    std::string StringOr(std::string_view fallback) const;
    const Array& AsArray() const; // empty for other kinds
    const Object& AsObject() const;

    // Object members: `Find` answers nullptr when absent (or when this is not an object);
    // `Set` replaces or appends, turning a non-object into an empty object first.
    const JsonValue* Find(std::string_view key) const;
    JsonValue& Set(std::string_view key, JsonValue value);
    bool Remove(std::string_view key);
    // Member text, integer or flag, with a fallback when absent or of another kind.
    std::string Text(std::string_view key, std::string_view fallback = {}) const;
    std::int64_t Integer(std::string_view key, std::int64_t fallback = 0) const;
    bool Flag(std::string_view key, bool fallback = false) const;

    // Appends to an array, turning a non-array into an empty array first.
    JsonValue& Push(JsonValue value);

    // Compact JSON text.
    std::string Dump() const;
    // nullopt for text that is not one well-formed JSON value, or that goes beyond `limits`
    // (nesting, members of one object, values in all). Linear in the text.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr,
                                          const JsonLimits& limits = {});

    friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.data_ == b.data_; }

private:
    friend struct JsonValueFromTree;
    explicit JsonValue(Array value) : data_(std::move(value)) {}
    explicit JsonValue(Object value) : data_(std::move(value)) {}

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> data_;
};

} // namespace Engine
