/*
 * Reads and writes stored objects as JSON text, driven by each type's reflection data. Loading
 * passes through SavedFile, which gets the file's bytes and hands them to a callback that decodes
 * and parses them; saving passes a callback that builds the text and writes it. Parse is the
 * shared last step of loading and of DeepClone, so both need a type that can be constructed. The
 * byte-based operations are stubs.
 */
#include "ExternalShared/serialization/storage/TarvoJsonSerializer.h"

#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/SavedFile.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"

#include <span>
#include <stdexcept>

using Vexo::Helpers::FileHelper;

std::shared_ptr<void> TarvoJsonSerializer::Parse(const TypeInfo& type, std::string_view json) {
    if (type.create == nullptr) throw std::invalid_argument(type.FullName() + " cannot be constructed");
    std::shared_ptr<void> object = type.create();
    // The text is read into an object that create has already built, and an exception here drops
    // that object, so a caller never sees a half-filled one.
    Engine::EngineJson::FromJson(json, type, object.get());
    return object;
}

bool TarvoJsonSerializer::TryLoad(const TypeInfo& type, std::shared_ptr<void>& result,
                                  const std::string& fileName) {
    // Cleared first, so an object the caller held from before cannot be mistaken for the outcome
    // of a failed load.
    result = nullptr;
    return SavedFile::Report(LoadFromFile(type, result, fileName));
}

LoadResult TarvoJsonSerializer::LoadFromFile(const TypeInfo& type, std::shared_ptr<void>& result,
                                             const std::string& fileName) {
    // Not the file's fault: nothing can be read into a type that cannot be made.
    if (type.create == nullptr) return {LoadOutcome::ReadFailed, type.FullName() + " cannot be constructed"};
    // Parse may throw inside this callback; it gets text already decoded from the raw bytes.
    return SavedFile::Load(
        type, fileName,
        [&](const std::vector<std::uint8_t>& bytes) {
            return Parse(type, Engine::Utf::DecodeText(std::span<const std::uint8_t>(bytes)));
        },
        result);
}

// Unlike the file form, this one leaves the caller's result untouched.
bool TarvoJsonSerializer::TryLoad(const TypeInfo& /*type*/, std::shared_ptr<void>& /*result*/,
                                  Bytes /*bytes*/) {
    return false;
}

bool TarvoJsonSerializer::Save(const TypeInfo& type, const std::shared_ptr<void>& object,
                               const std::string& fileName) {
    return SavedFile::Write(fileName, [&] {
        // The whole text is built before the file is opened for writing, so an exception during
        // conversion leaves the stored file alone.
        const std::string text = object ? Engine::EngineJson::ToJson(object.get(), type) : std::string("{}");
        FileHelper::WriteAllText(fileName, text);
    });
}

bool TarvoJsonSerializer::IsSerializable(const TypeInfo& type) {
    return type.IsAssignableTo(Engine::Reflect::TypeOf<ITarvoJsonSerializable>());
}

std::vector<std::uint8_t> TarvoJsonSerializer::SerializeObject(const TypeInfo& /*type*/,
                                                               const std::shared_ptr<void>& /*object*/) {
    return {};
}

std::shared_ptr<void> TarvoJsonSerializer::DeserializeObject(const TypeInfo& /*type*/, Bytes /*bytes*/) {
    return nullptr;
}

std::shared_ptr<void> TarvoJsonSerializer::DeserializeObject(const TypeInfo& /*type*/, Bytes /*bytes*/,
                                                             std::shared_ptr<void> /*defaultValue*/) {
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> TarvoJsonSerializer::LoadFile(const TypeInfo& /*type*/,
                                                                       const std::string& fileName) {
    return SavedFile::Bytes(fileName);
}

std::shared_ptr<void> TarvoJsonSerializer::DeepClone(const TypeInfo& type,
                                                     const std::shared_ptr<void>& object) {
    if (!object) return nullptr;
    // The copy takes the object's run-time type, not only the declared one.
    const TypeInfo* actual = &type;
    const void* address = object.get();
    // Type and address must change together: with several base classes, the address of a base part
    // can differ from that of the whole object. For a Derived held as Base, the JSON and the copy
    // then include Derived's fields too.
    if (type.dynamic != nullptr) {
        const Engine::Reflect::DynamicRef found = type.dynamic(address);
        actual = found.type;
        address = found.object;
    }
    return Parse(*actual, Engine::EngineJson::ToJson(address, *actual));
}
