#pragma once

#include "Engine/reflect/TypeOf.h"
#include "ExternalShared/serialization/json/JsonData.h"
#include "ExternalShared/serialization/json/JsonDelegates.h"
#include "ExternalShared/serialization/json/JsonImporters.h"
#include "ExternalShared/serialization/json/JsonMetadata.h"
#include "ExternalShared/serialization/json/JsonReader.h"
#include "ExternalShared/serialization/json/JsonWriter.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace WJson {

// Converts a JSON value of one C++ type (int32, int64, double, std::string, bool) into a
// member's type: `json` points to the JSON value, `target` to a constructed target value.

// Objects to JSON text and back through the type registry. Writing emits fields only, in the
// order public instance fields, static fields (with JsonSerializeStatics or JsonSerialize),
// non-public fields marked JsonSerialize; reading also fills writable properties, skips unknown
// names and honours the type's renames and deletes. Safe to call from several threads.
class JsonMapper {
public:
    static constexpr std::uint8_t TOKEN_OBJECT_START = 1;
    static constexpr std::uint8_t TOKEN_OBJECT_END = 2;
    static constexpr std::uint8_t TOKEN_ARRAY_START = 3;
    static constexpr std::uint8_t TOKEN_ARRAY_END = 4;
    static constexpr std::uint8_t TOKEN_VALUE_WRITE = 5;
    static constexpr std::uint8_t TOKEN_PROPERTY_NAME_WRITE = 6;
    static constexpr std::uint8_t TOKEN_ITERATE_LIST = 7;
    static constexpr std::uint8_t TOKEN_ITERATE_ARRAY = 8;
    static constexpr std::uint8_t TOKEN_ITERATE_DICTIONARY = 9;
    static constexpr std::uint8_t TOKEN_ITERATE_HASHET = 10;
    static constexpr std::uint8_t TOKEN_STRING = 11;
    static constexpr std::uint8_t TOKEN_DOUBLE = 12;
    static constexpr std::uint8_t TOKEN_INT32 = 13;
    static constexpr std::uint8_t TOKEN_BOOLEAN = 14;
    static constexpr std::uint8_t TOKEN_INT64 = 15;
    static constexpr std::uint8_t TOKEN_ARRAY = 16;
    static constexpr std::uint8_t TOKEN_ILIST = 17;
    static constexpr std::uint8_t TOKEN_IDICTIONARY = 18;
    static constexpr std::uint8_t TOKEN_HASHSET = 19;
    static constexpr std::uint8_t TOKEN_ENUM = 20;
    static constexpr std::uint8_t TOKEN_SINGLE = 21;
    static constexpr std::uint8_t TOKEN_BYTE = 22;
    static constexpr std::uint8_t TOKEN_CHAR = 23;
    static constexpr std::uint8_t TOKEN_QUATERNION = 24;
    static constexpr std::uint8_t TOKEN_VECTOR4 = 25;
    static constexpr std::uint8_t TOKEN_VECTOR3 = 26;
    static constexpr std::uint8_t TOKEN_VECTOR2 = 27;
    static constexpr std::uint8_t TOKEN_OBJECT = 28;
    static constexpr std::uint8_t TOKEN_RECT = 29;
    static constexpr std::uint8_t TOKEN_COLOR = 30;

    // Deepest level written; deeper values become null.
    static constexpr int max_nesting_depth = 10;
    static constexpr bool IgnoreConstantFields = true;
    static constexpr bool LimitDecimalPlaces = true;

    using TypeInfo = Engine::Reflect::TypeInfo;

    // The JSON text of `obj` (an object of `type`), written by the shared writer.
    static std::string ToJson(const void* obj, const TypeInfo& type, bool escape = false);
    // The same, pretty printed (one space per level).
    static std::string ToJsonPretty(const void* obj, const TypeInfo& type, bool escape = false);
    // Writes into the caller's writer (no reset, no lock).
    static void ToJson(const void* obj, const TypeInfo& type, JsonWriter& writer);
    template <class T> static std::string ToJson(const T& value, bool escape = false) {
        return ToJson(&value, Engine::Reflect::TypeOf<T>(), escape);
    }
    template <class T> static std::string ToJsonPretty(const T& value, bool escape = false) {
        return ToJsonPretty(&value, Engine::Reflect::TypeOf<T>(), escape);
    }

    // A new object of `type` read from the next value; empty for JSON null (class targets) and
    // for text with no value.
    static std::shared_ptr<void> ToObject(std::string_view json, const TypeInfo& type);
    static std::shared_ptr<void> ToObject(JsonReader& reader, const TypeInfo& type);
    template <class T> static std::shared_ptr<T> ToObject(std::string_view json) {
        return std::static_pointer_cast<T>(ToObject(json, Engine::Reflect::TypeOf<T>()));
    }
    template <class T> static std::shared_ptr<T> ToObject(JsonReader& reader) {
        return std::static_pointer_cast<T>(ToObject(reader, Engine::Reflect::TypeOf<T>()));
    }
    // The same over a text source (read to its end; not closed).
    template <class T> static std::shared_ptr<T> ToObject(std::istream& source) {
        JsonReader reader(&source);
        return ToObject<T>(reader);
    }
    // Reads the next value into an existing object of `type`.
    static void ReadInto(JsonReader& reader, const TypeInfo& type, void* target);

    // The dynamic tree of the next value.
    static JsonData ToObject(std::string_view json);
    static JsonData ToObject(JsonReader& reader);
    static JsonData ToObject(std::istream& source);

    // A tree of the next value made of the factory's wrappers: none for JSON null or no value.
    // A factory of JsonMockWrapper consumes the value whole and keeps nothing.
    static JsonWrapperRef ToWrapper(const WrapperFactory& factory, std::string_view json);
    static JsonWrapperRef ToWrapper(const WrapperFactory& factory, JsonReader& reader);

    // Adds or replaces the custom conversion from the JSON value type TJson.
    template <class TJson, class TValue> static void RegisterImporter(TypedImporterFunc<TJson, TValue> importer) {
        RegisterImporter(Engine::Reflect::TypeOf<TJson>(), Engine::Reflect::TypeOf<TValue>(),
                         [importer = std::move(importer)](const void* json, void* target) {
                             *static_cast<TValue*>(target) = importer(*static_cast<const TJson*>(json));
                         });
    }
    static void RegisterImporter(const TypeInfo& json, const TypeInfo& target, ImporterFunc importer);
    // Empties the custom table for good (the start-up extras included).
    static void UnregisterImporters();

    // Types with a direct written form, in their listed order.
    static const std::vector<const TypeInfo*>& SerializedTypes();

    // Cached records (exposed for inspection).
    static const ObjectMetadata& GetObjectMetadata(const TypeInfo& type);
    static const ArrayMetadata& GetArrayMetadata(const TypeInfo& type);
    static const std::vector<PropertyMetadata>& GetTypeProperties(const TypeInfo& type);

    // Kept by the process (records built from the type registry, shared by every thread):
    // forgets every cached record and restores the importer tables to their start state.
    static void ResetForTests();
};

} // namespace WJson
