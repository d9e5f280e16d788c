#pragma once

#include "ExternalShared/serialization/ISerializer.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The steps that every storage format shares when it reads or writes a saved file. Reading
// first takes the bytes (a missing file is no save, an empty one corrupt; anything that stops the read is a
// read failure, and the file is left alone), then the format parses them (a parse that raises
// or gives no object means the file is corrupt; running out of memory does not, the file may
// be sound). Writing reports its reason once in the log.
namespace SavedFile {

struct Content {
    LoadResult result; // Loaded when `bytes` hold the whole file
    std::vector<std::uint8_t> bytes;
};

// The file's bytes, or why there are none.
Content Read(const std::string& fileName);

// The bytes of a regular file (empty ones too); none when there is no such file, and when it
// could not be read, which is logged.
std::optional<std::vector<std::uint8_t>> Bytes(const std::string& fileName);

// Reads the file and runs `parse` (bytes -> std::shared_ptr<void>) over its bytes; `result`
// takes the object only when it is Loaded.
LoadResult Load(const Engine::Reflect::TypeInfo& type, const std::string& fileName,
                const std::function<std::shared_ptr<void>(const std::vector<std::uint8_t>&)>& parse,
                std::shared_ptr<void>& result);

// The outcome of a parse attempt over bytes already in memory: an exception is corrupt data,
// except running out of memory or an exception of no known kind.
template <class Parse> LoadResult Classify(const std::string& what, Parse&& parse) {
    try {
        std::shared_ptr<void> object = parse();
        if (!object) return {LoadOutcome::Corrupt, what + " holds no object"};
        return {LoadOutcome::Loaded, {}};
    } catch (const std::bad_alloc&) {
        return {LoadOutcome::ReadFailed, what + " could not be read: out of memory"};
    } catch (const std::exception& e) {
        return {LoadOutcome::Corrupt, what + " does not parse: " + e.what()};
    } catch (...) {
        return {LoadOutcome::ReadFailed, what + " could not be read: an unknown error"};
    }
}

// Logs why a file that was there could not be used; true when it was loaded.
bool Report(const LoadResult& result);

// Runs a throwing write; false, with the reason logged once, when it fails.
bool Write(const std::string& fileName, const std::function<void()>& write);

} // namespace SavedFile
