#pragma once

#include "ExternalShared/serialization/ISerializer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The storage format of every type that has no other: the framework's JSON mapper. Byte forms
// are the UTF-8 text; reading bytes raises the mapper's JsonException on malformed text.
class JsonSerializer : public ISerializer {
public:
    static constexpr std::uint8_t Version = 1;

    using ISerializer::DeserializeObject;

    // A missing, unreadable or empty file, or text that does not map to an object, gives false.
    bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, const std::string& fileName) override;
    LoadResult LoadFromFile(const TypeInfo& type, std::shared_ptr<void>& result,
                            const std::string& fileName) override;
    bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, Bytes bytes) override;
    // Replaces the file crash-safe; none writes an empty file. False when nothing was written.
    bool Save(const TypeInfo& type, const std::shared_ptr<void>& object,
              const std::string& fileName) override;
    std::uint8_t VersionNumber() override { return Version; }
    bool IsSerializable(const TypeInfo& /*type*/) override { return true; }
    std::vector<std::uint8_t> SerializeObject(const TypeInfo& type,
                                              const std::shared_ptr<void>& object) override;
    std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes) override;
    // The mapper always makes a new object, so the default value is not used.
    std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes,
                                            std::shared_ptr<void> defaultValue) override;

    // The file's text; none when it is missing or cannot be read.
    std::optional<std::string> LoadFile(const TypeInfo& type, const std::string& fileName);
};
