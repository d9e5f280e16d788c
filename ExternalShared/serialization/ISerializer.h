#pragma once

#include "Engine/reflect/TypeOf.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// How reading a saved file ended. The storage keeps a damaged file aside before a new object
// replaces it, but leaves a file that it could not read where it is.
enum class LoadOutcome {
    Loaded,
    NoSave,     // no file, or an empty (cleared) one
    ReadFailed, // the file could not be read (permissions, a transient failure, memory)
    Corrupt,    // the file was read but does not parse, or holds no object of the type
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::NoSave;
    std::string reason; // why nothing was loaded, for the log
};

// A storage format: the binary record format (version 3) and the two JSON formats
// (versions 2 and 1) implement it, so the storage can pick one per type.
//
// Objects travel type-erased: a shared_ptr<void> to an object of the given type (a value
// type such as a vector is boxed the same way); an empty pointer is "none".
class ISerializer {
public:
    using TypeInfo = Engine::Reflect::TypeInfo;
    using Bytes = std::span<const std::uint8_t>;

    virtual ~ISerializer() = default;

    // Reads the file into a new object; false (result untouched) when nothing usable was read.
    // A file that was there but could not be used is logged once, with the reason.
    virtual bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, const std::string& fileName) = 0;
    // As TryLoad, telling why nothing was loaded; logs nothing.
    virtual LoadResult LoadFromFile(const TypeInfo& type, std::shared_ptr<void>& result,
                                    const std::string& fileName) = 0;
    // As above from bytes in memory.
    virtual bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, Bytes bytes) = 0;
    // Writes the object to the file; false when nothing was written, with the reason logged once.
    virtual bool Save(const TypeInfo& type, const std::shared_ptr<void>& object, const std::string& fileName) = 0;
    virtual std::uint8_t VersionNumber() = 0;
    virtual bool IsSerializable(const TypeInfo& type) = 0;
    // The object's bytes in this format (empty when the format has no byte form).
    virtual std::vector<std::uint8_t> SerializeObject(const TypeInfo& type, const std::shared_ptr<void>& object) = 0;
    // A new object read from the bytes; failures are raised to the caller.
    virtual std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes) = 0;
    // The bytes read into `defaultValue` where the format can start from an existing object.
    virtual std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes,
                                                    std::shared_ptr<void> defaultValue) = 0;

    template <class T>
    std::shared_ptr<T> DeserializeObject(Bytes bytes) {
        return std::static_pointer_cast<T>(DeserializeObject(Engine::Reflect::TypeOf<T>(), bytes));
    }
    template <class T>
    std::shared_ptr<T> DeserializeObject(Bytes bytes, std::shared_ptr<T> defaultValue) {
        return std::static_pointer_cast<T>(
            DeserializeObject(Engine::Reflect::TypeOf<T>(), bytes, std::static_pointer_cast<void>(defaultValue)));
    }
};
