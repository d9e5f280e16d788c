#pragma once

#include "ExternalShared/serialization/json/JsonMapper.h"

#include <memory>
#include <string>
#include <string_view>

namespace Vexo::Extensions {

// Entry points over the JSON mapper for the storage and the data loaders.
class JSONExtension {
public:
    using TypeInfo = Engine::Reflect::TypeInfo;

    template <class T> static std::string ToJson(const T& value, bool escape = false) {
        return WJson::JsonMapper::ToJson(value, escape);
    }
    template <class T> static std::string ToJsonPretty(const T& value, bool escape = false) {
        return WJson::JsonMapper::ToJsonPretty(value, escape);
    }
    static std::string ToJson(const void* obj, const TypeInfo& type, bool escape = false) {
        return WJson::JsonMapper::ToJson(obj, type, escape);
    }

    template <class T> static std::shared_ptr<T> FromJsonString(std::string_view json) {
        return WJson::JsonMapper::ToObject<T>(json);
    }
    static std::shared_ptr<void> FromJsonString(std::string_view json, const TypeInfo& type) {
        return WJson::JsonMapper::ToObject(json, type);
    }

    // Reads the whole file as UTF-8 (a leading byte-order mark skipped) and maps it to a T.
    // A file that cannot be read is a std::runtime_error; mapping errors pass through.
    template <class T> static std::shared_ptr<T> FromJson(const std::string& fileName) {
        return WJson::JsonMapper::ToObject<T>(ReadFileText(fileName));
    }

    static std::string ReadFileText(const std::string& fileName);
};

} // namespace Vexo::Extensions
