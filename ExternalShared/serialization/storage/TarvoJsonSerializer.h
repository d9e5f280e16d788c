#pragma once

#include "Engine/json/EngineJson.h"
#include "ExternalShared/serialization/ISerializer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The storage format of types marked ITarvoJsonSerializable: the engine's field-name JSON,
// compact. It has no byte form, so the byte operations give nothing.
class TarvoJsonSerializer : public ISerializer {
public:
    static constexpr std::uint8_t Version = 2;

    using ISerializer::DeserializeObject;

    // A missing file or text that does not parse gives false and an empty result; a file that
    // was there but could not be used is logged.
    bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, const std::string& fileName) override;
    LoadResult LoadFromFile(const TypeInfo& type, std::shared_ptr<void>& result,
                            const std::string& fileName) override;
    bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, Bytes bytes) override;
    // Replaces the file crash-safe; none writes "{}". False when nothing was written.
    bool Save(const TypeInfo& type, const std::shared_ptr<void>& object,
              const std::string& fileName) override;
    std::uint8_t VersionNumber() override { return Version; }
    bool IsSerializable(const TypeInfo& type) override;
    std::vector<std::uint8_t> SerializeObject(const TypeInfo& type,
                                              const std::shared_ptr<void>& object) override;
    std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes) override;
    std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes,
                                            std::shared_ptr<void> defaultValue) override;

    // The file's bytes; none when it is missing or cannot be read.
    std::optional<std::vector<std::uint8_t>> LoadFile(const TypeInfo& type, const std::string& fileName);
    // A new object of the type read back from the object's JSON text.
    std::shared_ptr<void> DeepClone(const TypeInfo& type, const std::shared_ptr<void>& object);
    // A new T parsed from JSON text; malformed text raises EngineJson::JsonError.
    template <class T> static std::shared_ptr<T> DeserializeObject(std::string_view json) {
        auto value = std::make_shared<T>();
        Engine::EngineJson::FromJsonInto(json, *value);
        return value;
    }
    // A new object of the type parsed from JSON text; failures are raised.
    static std::shared_ptr<void> Parse(const TypeInfo& type, std::string_view json);
};
