#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace WJson {

class JsonWriter;

enum class JsonType {
    None = 0,
    Object = 1,
    Array = 2,
    String = 3,
    Int = 4,
    Long = 5,
    Double = 6,
    Boolean = 7
};

// A dynamic JSON value. Arrays and objects are shared between copies (a copy refers to the
// same list or member table, as a reference would); object members keep insertion order.
// Asking a value of another kind for a kind's data is a std::logic_error.
class JsonData {
public:
    JsonData() = default;
    JsonData(bool value);
    JsonData(double value);
    JsonData(std::int32_t value);
    JsonData(std::int64_t value);
    JsonData(std::string value);
    JsonData(const char* value) : JsonData(std::string(value)) {}

    // The held value when the kind matches exactly, else a std::logic_error ("Instance of
    // JsonData doesn't hold a double" and so on). There is no conversion to bool: it would
    // also serve `if (data)`; GetBoolean is the way to ask for one.
    explicit operator double() const;
    explicit operator std::int32_t() const;
    explicit operator std::int64_t() const;
    explicit operator std::string() const;

    JsonType GetJsonType() const { return type_; }
    // Makes a fresh empty container or the zero scalar of that kind; nothing when already it.
    void SetJsonType(JsonType type);
    bool IsArray() const { return type_ == JsonType::Array; }
    bool IsObject() const { return type_ == JsonType::Object; }
    bool IsString() const { return type_ == JsonType::String; }
    bool IsInt() const { return type_ == JsonType::Int; }
    bool IsLong() const { return type_ == JsonType::Long; }
    bool IsDouble() const { return type_ == JsonType::Double; }
    bool IsBoolean() const { return type_ == JsonType::Boolean; }

    bool GetBoolean() const;
    double GetDouble() const;
    std::int32_t GetInt() const;
    std::int64_t GetLong() const;
    const std::string& GetString() const;
    void SetBoolean(bool value);
    void SetDouble(double value);
    void SetInt(std::int32_t value);
    void SetLong(std::int64_t value);
    void SetString(std::string value);

    // Elements of an array or members of an object.
    int Count() const;

    // Objects (a None value becomes an empty object first).
    const JsonData& At(std::string_view name) const; // std::out_of_range when missing
    bool Contains(std::string_view name) const;
    // Replaces the member in place or appends it.
    void Set(std::string_view name, JsonData value);
    // Adds a new member; a name already present is a std::invalid_argument.
    void Add(std::string_view name, JsonData value);
    void Insert(int index, std::string_view name, JsonData value);
    bool Remove(std::string_view name);
    std::vector<std::string> Keys() const;
    const std::vector<std::pair<std::string, JsonData>>& Members() const;

    // Arrays (a None value becomes an empty array first); objects answer by member position.
    const JsonData& At(int index) const;
    void Set(int index, JsonData value);
    int Add(JsonData value);
    void RemoveAt(int index);
    const std::vector<JsonData>& Elements() const;

    // Empties an object or an array; nothing for other kinds.
    void Clear();

    // Compact text, cached until the next change.
    std::string ToJson() const;
    // Writes into `writer` with its validation off for the call.
    void ToJson(JsonWriter& writer) const;

    // Same kind and value; arrays and objects only when they are the same instance.
    bool Equals(const JsonData& other) const;
    std::string ToString() const;

private:
    struct ObjectData {
        std::vector<std::pair<std::string, JsonData>> pairs;
        std::unordered_map<std::string, std::size_t> index;
        void Reindex();
    };

    ObjectData& EnsureObject();
    const ObjectData& ObjectOrThrow() const;
    std::vector<JsonData>& EnsureArray();
    void Changed() { json_.reset(); }
    void WriteTo(JsonWriter& writer) const;

    JsonType type_ = JsonType::None;
    std::shared_ptr<std::vector<JsonData>> array_;
    std::shared_ptr<ObjectData> object_;
    std::string string_;
    std::int32_t int_ = 0;
    std::int64_t long_ = 0;
    double double_ = 0;
    bool boolean_ = false;
    mutable std::optional<std::string> json_;
};

} // namespace WJson
