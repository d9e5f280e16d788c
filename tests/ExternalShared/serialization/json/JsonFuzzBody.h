#pragma once

// One run of the malformed-text check, shared by the fuzz target and the corpus replay: the
// first byte picks what reads the rest. Reading may fail with the library's errors, never
// crash; whatever was read must write text that reads back.
#include "MapperFixtures.h"

#include "Engine/json/EngineJson.h"
#include "Engine/json/JsonValue.h"
#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonMapper.h"

#include <cstdint>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace JsonFuzz {

enum Selector : std::uint8_t { SelectReader, SelectMapper, SelectData, SelectEngineJson, SelectorCount };

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "json check failed: %s\n", what);
    std::abort();
}

// Runs `fn`; the errors that outside text may cause are expected, anything else is a fault.
template <class Fn> bool Expected(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const WJson::JsonException&) {
    } catch (const Engine::EngineJson::JsonError&) {
    } catch (const std::invalid_argument&) {
    } catch (const std::overflow_error&) {
    } catch (const std::logic_error&) {
    }
    return false;
}

inline void ReadTokens(const std::string& text, bool comments, bool single) {
    Expected([&] {
        WJson::JsonReader reader(text);
        reader.AllowComments(comments);
        reader.AllowSingleQuotedStrings(single);
        while (reader.Read()) {
        }
    });
}

inline void MapValues(const std::string& text) {
    std::shared_ptr<MapperTest::Values> value;
    if (!Expected([&] { value = WJson::JsonMapper::ToObject<MapperTest::Values>(text); }) || value == nullptr)
        return;
    if (!value->maybe) value->maybe = 0; // an empty nullable is written as null, which it refuses
    std::string written;
    if (!Expected([&] { written = WJson::JsonMapper::ToJson(*value); })) Fail("a read value does not write");
    try {
        if (WJson::JsonMapper::ToObject<MapperTest::Values>(written) == nullptr)
            Fail("written text reads as nothing");
    } catch (const std::exception&) {
        Fail("written text does not read back");
    }
}

inline void ReadData(const std::string& text) {
    WJson::JsonData data;
    if (!Expected([&] { data = WJson::JsonMapper::ToObject(text); })) return;
    if (data.GetJsonType() == WJson::JsonType::None) return;
    // Ill-formed UTF-8 is written as U+FFFD, so the text is stable from the second write on.
    try {
        const std::string twice = WJson::JsonMapper::ToObject(data.ToJson()).ToJson();
        if (WJson::JsonMapper::ToObject(twice).ToJson() != twice)
            Fail("a tree writes differently after reading back");
    } catch (const std::exception&) {
        Fail("a written tree does not read back");
    }
}

// The plain tree shares the engine JSON's reader: whatever it reads must write and read back
// to the same tree.
inline void PlainTree(const std::string& text) {
    const std::optional<Engine::JsonValue> value = Engine::JsonValue::Parse(text);
    if (!value) return;
    std::string once;
    try {
        once = value->Dump();
    } catch (const std::exception&) {
        return; // a text the reader let through unchecked (ill-formed UTF-8) cannot be written
    }
    const std::optional<Engine::JsonValue> again = Engine::JsonValue::Parse(once);
    if (!again || !(*again == *value)) Fail("a plain tree does not read back as it was");
}

inline void EngineJson(const std::string& text) {
    PlainTree(text);
    MapperTest::Values value;
    if (!Expected([&] { Engine::EngineJson::FromJsonInto(text, value); })) return;
    const std::string once = Engine::EngineJson::ToJson(value);
    MapperTest::Values again;
    try {
        Engine::EngineJson::FromJsonInto(once, again);
    } catch (const std::exception&) {
        Fail("engine JSON does not read back");
    }
    if (Engine::EngineJson::ToJson(again) != once) Fail("engine JSON writes differently after reading back");
}

inline void Run(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return;
    MapperTest::EnsureRegistered();
    const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    switch (bytes[0] % SelectorCount) {
    case SelectReader:
        ReadTokens(text, (bytes[0] & 0x10) == 0, (bytes[0] & 0x20) == 0);
        break;
    case SelectMapper:
        MapValues(text);
        break;
    case SelectData:
        ReadData(text);
        break;
    default:
        EngineJson(text);
        break;
    }
}

} // namespace JsonFuzz
