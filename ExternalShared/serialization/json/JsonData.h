#pragma once

#include "ExternalShared/serialization/json/IJsonWrapper.h"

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

// A dynamic JSON value. Arrays and objects are shared between copies (a copy refers to the
// same list or member table, as a reference would); object members keep insertion order.
// Asking a value of another kind for a kind's data is a std::logic_error.
//
// As a wrapper, an element or member handed out is a copy that shares the same containers: a
// change inside a nested array or object shows in this value, a scalar set on the copy does
// not (set it through SetElement or SetMember). Values added as wrappers must be JsonData.
class JsonData : public IJsonWrapper {
public:
    JsonData() = default;
    JsonData(const JsonData&) = default;
    JsonData(JsonData&&) = default;
    JsonData& operator=(const JsonData&) = default;
    JsonData& operator=(JsonData&&) = default;
    ~JsonData() override = default;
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

    JsonType GetJsonType() const override { return type_; }
    // Makes a fresh empty container or the zero scalar of that kind; nothing when already it.
    void SetJsonType(JsonType type) override;
    bool IsArray() const override { return type_ == JsonType::Array; }
    bool IsObject() const override { return type_ == JsonType::Object; }
    bool IsString() const override { return type_ == JsonType::String; }
    bool IsInt() const override { return type_ == JsonType::Int; }
    bool IsLong() const override { return type_ == JsonType::Long; }
    bool IsDouble() const override { return type_ == JsonType::Double; }
    bool IsBoolean() const override { return type_ == JsonType::Boolean; }

    bool GetBoolean() const override;
    double GetDouble() const override;
    std::int32_t GetInt() const override;
    std::int64_t GetLong() const override;
    const std::string& GetString() const override;
    void SetBoolean(bool value) override;
    void SetDouble(double value) override;
    void SetInt(std::int32_t value) override;
    void SetLong(std::int64_t value) override;
    void SetString(std::string value) override;

    // Elements of an array or members of an object.
    int Count() const override;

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
    void Clear() override;

    // Compact text, cached until the next change.
    std::string ToJson() const override;
    // Writes into `writer` with its validation off for the call.
    void ToJson(JsonWriter& writer) const override;

    // The wrapper side (JsonDataWrapper.cpp).
    bool IsFixedSize() const override { return false; }
    bool IsReadOnly() const override { return false; }
    bool IsSynchronized() const override { return false; }
    JsonWrapperRef ElementAt(int index) const override;
    void SetElement(int index, JsonWrapperRef value) override;
    int AddElement(JsonWrapperRef value) override;
    bool ContainsElement(const JsonWrapperRef& value) const override;
    int IndexOfElement(const JsonWrapperRef& value) const override;
    void InsertElement(int index, JsonWrapperRef value) override;
    void RemoveElement(const JsonWrapperRef& value) override;
    void RemoveElementAt(int index) override;
    JsonWrapperRef MemberNamed(std::string_view name) const override;
    void SetMember(std::string_view name, JsonWrapperRef value) override;
    void AddMember(std::string_view name, JsonWrapperRef value) override;
    bool ContainsMember(std::string_view name) const override;
    void RemoveMember(std::string_view name) override;
    std::vector<std::string> MemberKeys() const override;
    std::vector<JsonWrapperRef> MemberValues() const override;
    JsonWrapperRef MemberAt(int index) const override;
    void SetMemberAt(int index, JsonWrapperRef value) override;
    void InsertMember(int index, std::string_view name, JsonWrapperRef value) override;
    void RemoveMemberAt(int index) override;
    void ForEachMember(const MemberVisitor& visit) const override;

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
