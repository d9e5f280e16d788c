#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace WJson {

class IJsonWrapper;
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

// Dynamic values are shared: a tree holds its children through these.
using JsonWrapperRef = std::shared_ptr<IJsonWrapper>;

// What the element side and the member side of a dynamic value share.
class JsonWrapperCollection {
public:
    virtual ~JsonWrapperCollection() = default;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual bool IsFixedSize() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual bool IsSynchronized() const = 0;
};

// Elements by position (an array).
class JsonWrapperList : public virtual JsonWrapperCollection {
public:
    virtual JsonWrapperRef ElementAt(int index) const = 0;
    virtual void SetElement(int index, JsonWrapperRef value) = 0;
    // The new element's index.
    virtual int AddElement(JsonWrapperRef value) = 0;
    virtual bool ContainsElement(const JsonWrapperRef& value) const = 0;
    // -1 when absent.
    virtual int IndexOfElement(const JsonWrapperRef& value) const = 0;
    virtual void InsertElement(int index, JsonWrapperRef value) = 0;
    virtual void RemoveElement(const JsonWrapperRef& value) = 0;
    virtual void RemoveElementAt(int index) = 0;
};

// Named members in insertion order (an object).
class JsonWrapperMembers : public virtual JsonWrapperCollection {
public:
    using MemberVisitor = std::function<void(const std::string& name, const JsonWrapperRef& value)>;

    virtual JsonWrapperRef MemberNamed(std::string_view name) const = 0;
    // Replaces the member in place or appends it.
    virtual void SetMember(std::string_view name, JsonWrapperRef value) = 0;
    // A name already present is refused.
    virtual void AddMember(std::string_view name, JsonWrapperRef value) = 0;
    virtual bool ContainsMember(std::string_view name) const = 0;
    virtual void RemoveMember(std::string_view name) = 0;
    virtual std::vector<std::string> MemberKeys() const = 0;
    virtual std::vector<JsonWrapperRef> MemberValues() const = 0;
    virtual JsonWrapperRef MemberAt(int index) const = 0;
    virtual void SetMemberAt(int index, JsonWrapperRef value) = 0;
    virtual void InsertMember(int index, std::string_view name, JsonWrapperRef value) = 0;
    virtual void RemoveMemberAt(int index) = 0;
    // Walks the members in insertion order.
    virtual void ForEachMember(const MemberVisitor& visit) const = 0;
};

// A dynamic JSON value that the mapper can build a tree of (see JsonMapper::ToWrapper).
// The kind tests, getters, setters and text forms come in this order.
class IJsonWrapper : public JsonWrapperList, public JsonWrapperMembers {
public:
    virtual bool IsArray() const = 0;
    virtual bool IsBoolean() const = 0;
    virtual bool IsDouble() const = 0;
    virtual bool IsInt() const = 0;
    virtual bool IsLong() const = 0;
    virtual bool IsObject() const = 0;
    virtual bool IsString() const = 0;
    virtual bool GetBoolean() const = 0;
    virtual double GetDouble() const = 0;
    virtual std::int32_t GetInt() const = 0;
    virtual JsonType GetJsonType() const = 0;
    virtual std::int64_t GetLong() const = 0;
    virtual const std::string& GetString() const = 0;
    virtual void SetBoolean(bool value) = 0;
    virtual void SetDouble(double value) = 0;
    virtual void SetInt(std::int32_t value) = 0;
    virtual void SetJsonType(JsonType type) = 0;
    virtual void SetLong(std::int64_t value) = 0;
    virtual void SetString(std::string value) = 0;
    virtual std::string ToJson() const = 0;
    virtual void ToJson(JsonWriter& writer) const = 0;
};

} // namespace WJson
