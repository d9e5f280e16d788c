/*
 * Stores objects as JSON text, in files or in byte buffers. File access goes through SavedFile,
 * which is given callbacks that do the mapping, while the byte forms call the mapper directly.
 * Both writing paths share ToText, so a null object has the same form in each. No state is kept
 * between calls.
 */
#include "ExternalShared/serialization/storage/JsonSerializer.h"

#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/SavedFile.h"
#include "ExternalShared/serialization/json/JSONExtension.h"

#include <span>
#include <string_view>

using Vexo::Extensions::JSONExtension;
using Vexo::Helpers::FileHelper;

namespace {

// Borrows the bytes without copying or decoding them, so the view must not outlive the buffer.
std::string_view AsText(ISerializer::Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// No object gives an empty string, not the JSON word null.
std::string ToText(const ISerializer::TypeInfo& type, const std::shared_ptr<void>& object) {
    return object ? JSONExtension::ToJson(object.get(), type, false) : std::string();
}

} // namespace

bool JsonSerializer::TryLoad(const TypeInfo& type, std::shared_ptr<void>& result,
                             const std::string& fileName) {
    return SavedFile::Report(LoadFromFile(type, result, fileName));
}

LoadResult JsonSerializer::LoadFromFile(const TypeInfo& type, std::shared_ptr<void>& result,
                                        const std::string& fileName) {
    return SavedFile::Load(
        type, fileName,
        [&](const std::vector<std::uint8_t>& bytes) {
            // File bytes are decoded to text first, a step the in-memory path does not take.
            return JSONExtension::FromJsonString(
                Engine::Utf::DecodeText(std::span<const std::uint8_t>(bytes)), type);
        },
        result);
}

// Always refuses and leaves the result untouched; DeserializeObject is the way to read bytes.
bool JsonSerializer::TryLoad(const TypeInfo& /*type*/, std::shared_ptr<void>& /*result*/, Bytes /*bytes*/) {
    return false;
}

bool JsonSerializer::Save(const TypeInfo& type, const std::shared_ptr<void>& object,
                          const std::string& fileName) {
    // The text is built inside the callback, so a mapping error arises within SavedFile::Write and
    // not before it.
    return SavedFile::Write(fileName, [&] { FileHelper::WriteAllText(fileName, ToText(type, object)); });
}

std::vector<std::uint8_t> JsonSerializer::SerializeObject(const TypeInfo& type,
                                                          const std::shared_ptr<void>& object) {
    const std::string text = ToText(type, object);
    return {text.begin(), text.end()};
}

std::shared_ptr<void> JsonSerializer::DeserializeObject(const TypeInfo& type, Bytes bytes) {
    return JSONExtension::FromJsonString(AsText(bytes), type);
}

std::shared_ptr<void> JsonSerializer::DeserializeObject(const TypeInfo& type, Bytes bytes,
                                                        std::shared_ptr<void> /*defaultValue*/) {
    return DeserializeObject(type, bytes);
}

std::optional<std::string> JsonSerializer::LoadFile(const TypeInfo& /*type*/, const std::string& fileName) {
    // An empty byte vector is not a failure here: it goes on to the decoder, and only an absent
    // one gives none.
    const std::optional<std::vector<std::uint8_t>> bytes = SavedFile::Bytes(fileName);
    if (!bytes) return std::nullopt;
    return Engine::Utf::DecodeText(std::span<const std::uint8_t>(*bytes));
}
