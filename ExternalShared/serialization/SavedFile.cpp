/*
 * Turns the ways in which reading, parsing or writing a saved file can end into a LoadOutcome or a
 * bool. Read classifies the file itself, and both Bytes and Load start from it; Load then hands
 * the bytes to the format's parser. Load only returns its reason, so a caller that wants it in the
 * log passes the result on to Report.
 */
#include "ExternalShared/serialization/SavedFile.h"

#include "Engine/core/Log.h"
#include "ExternalShared/serialization/FileHelper.h"

#include <filesystem>
#include <system_error>

namespace SavedFile {

Content Read(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(fileName, error);
    // Tested before the error code, because status() may set an error for a missing path too,
    // which would turn a plain absence into a read failure.
    if (status.type() == fs::file_type::not_found) return {{LoadOutcome::NoSave, {}}, {}};
    if (error)
        return {{LoadOutcome::ReadFailed, fileName + " could not be examined: " + error.message()}, {}};
    // A symbolic link to a regular file passes, since status() follows links.
    if (status.type() != fs::file_type::regular)
        return {{LoadOutcome::ReadFailed, fileName + " is not a regular file"}, {}};
    Content content;
    try {
        content.bytes = Vexo::Helpers::FileHelper::ReadAllBytes(fileName);
    } catch (const std::bad_alloc&) {
        return {{LoadOutcome::ReadFailed, fileName + " could not be read: out of memory"}, {}};
    } catch (const std::exception& e) {
        return {{LoadOutcome::ReadFailed, fileName + " could not be read: " + e.what()}, {}};
    }
    // No format writes an empty save, and a cleared save is no file: an empty one is what a
    // full disk or a kill during the first write leaves.
    if (content.bytes.empty()) return {{LoadOutcome::Corrupt, fileName + " is empty"}, {}};
    content.result.outcome = LoadOutcome::Loaded;
    return content;
}

std::optional<std::vector<std::uint8_t>> Bytes(const std::string& fileName) {
    Content content = Read(fileName);
    switch (content.result.outcome) {
    case LoadOutcome::Loaded:
        return std::move(content.bytes);
    case LoadOutcome::NoSave:
        return std::nullopt;
    case LoadOutcome::Corrupt:
        // Read finds a file corrupt only when it is empty.
        return std::vector<std::uint8_t>();
    default:
        // Logged here because the caller gets the same empty result for a missing file and could
        // not tell the two apart.
        Report(content.result);
        return std::nullopt;
    }
}

LoadResult Load(const Engine::Reflect::TypeInfo& type, const std::string& fileName,
                const std::function<std::shared_ptr<void>(const std::vector<std::uint8_t>&)>& parse,
                std::shared_ptr<void>& result) {
    const Content content = Read(fileName);
    if (content.result.outcome != LoadOutcome::Loaded) return content.result;
    std::shared_ptr<void> object;
    // The lambda stores the object as well as returning it, since Classify passes back the outcome
    // alone and drops its own pointer.
    const LoadResult outcome =
        Classify(fileName + " (" + type.FullName() + ")", [&] { return object = parse(content.bytes); });
    if (outcome.outcome == LoadOutcome::Loaded) result = std::move(object);
    return outcome;
}

bool Report(const LoadResult& result) {
    switch (result.outcome) {
    case LoadOutcome::Loaded:
        return true;
    case LoadOutcome::NoSave:
        return false;
    case LoadOutcome::ReadFailed:
        Engine::Log::Error(result.reason);
        return false;
    case LoadOutcome::Corrupt:
        Engine::Log::Warning(result.reason);
        return false;
    }
    return false;
}

bool Write(const std::string& fileName, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error("Saving " + fileName + " failed: " + e.what());
    } catch (...) {
        // What was thrown is no std::exception, so there is no message to add.
        Engine::Log::Error("Saving " + fileName + " failed");
    }
    return false;
}

} // namespace SavedFile
