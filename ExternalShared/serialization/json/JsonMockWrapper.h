/*
 * Answers the IJsonWrapper interface with constants, so code that fills a value through that
 * interface can run without building a tree. No method changes the object, so the order of calls
 * does not matter and a getter after a setter still gives its fixed answer.
 */
#pragma once

#include "ExternalShared/serialization/json/IJsonWrapper.h"

namespace WJson {

// A dynamic value that keeps nothing: every test is false, every getter gives 0, false, none
// or the empty text, and every setter and collection operation is ignored. Reading a value
// into it consumes the value whole, nested arrays and objects included: the sink for skipping.
class JsonMockWrapper final : public IJsonWrapper {
public:
    int Count() const override { return 0; }
    void Clear() override {}
    bool IsFixedSize() const override { return false; }
    // False although writes are dropped: a caller that tests this before storing goes on and sees
    // no error.
    bool IsReadOnly() const override { return false; }
    bool IsSynchronized() const override { return false; }

    // The index is not checked: 0, -1 and 500 alike give null, so test the result before using it.
    JsonWrapperRef ElementAt(int) const override { return nullptr; }
    void SetElement(int, JsonWrapperRef) override {}
    // -1 instead of a position, since nothing was stored and Count() stays 0.
    int AddElement(JsonWrapperRef) override { return -1; }
    bool ContainsElement(const JsonWrapperRef&) const override { return false; }
    int IndexOfElement(const JsonWrapperRef&) const override { return -1; }
    void InsertElement(int, JsonWrapperRef) override {}
    void RemoveElement(const JsonWrapperRef&) override {}
    void RemoveElementAt(int) override {}

    JsonWrapperRef MemberNamed(std::string_view) const override { return nullptr; }
    void SetMember(std::string_view, JsonWrapperRef) override {}
    void AddMember(std::string_view, JsonWrapperRef) override {}
    bool ContainsMember(std::string_view) const override { return false; }
    void RemoveMember(std::string_view) override {}
    std::vector<std::string> MemberKeys() const override { return {}; }
    std::vector<JsonWrapperRef> MemberValues() const override { return {}; }
    JsonWrapperRef MemberAt(int) const override { return nullptr; }
    void SetMemberAt(int, JsonWrapperRef) override {}
    void InsertMember(int, std::string_view, JsonWrapperRef) override {}
    void RemoveMemberAt(int) override {}
    // The visitor is never called, in step with the count of 0.
    void ForEachMember(const MemberVisitor&) const override {}

    bool IsArray() const override { return false; }
    bool IsBoolean() const override { return false; }
    bool IsDouble() const override { return false; }
    bool IsInt() const override { return false; }
    bool IsLong() const override { return false; }
    bool IsObject() const override { return false; }
    bool IsString() const override { return false; }
    bool GetBoolean() const override { return false; }
    double GetDouble() const override { return 0; }
    std::int32_t GetInt() const override { return 0; }
    // Still None after SetJsonType(JsonType::Int) or SetInt(5).
    JsonType GetJsonType() const override { return JsonType::None; }
    std::int64_t GetLong() const override { return 0; }
    const std::string& GetString() const override { return empty_; }
    void SetBoolean(bool) override {}
    void SetDouble(double) override {}
    void SetInt(std::int32_t) override {}
    void SetJsonType(JsonType) override {}
    void SetLong(std::int64_t) override {}
    void SetString(std::string) override {}
    // Empty text, not "null", so the result is not a JSON document by itself.
    std::string ToJson() const override { return {}; }
    // Writes nothing, so a property name written just before would be left without a value.
    void ToJson(JsonWriter&) const override {}

private:
    // GetString returns a reference, which needs a string that outlives the call; it stays valid
    // as long as this object.
    std::string empty_;
};

} // namespace WJson
