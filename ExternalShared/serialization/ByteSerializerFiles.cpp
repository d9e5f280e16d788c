/*
 * Replaces and loads whole files, reporting failure through the return value. A write goes to a
 * sibling file first and reaches the target only by rename, so a reader of the target sees either
 * the old content or the new.
 */
#include "ExternalShared/serialization/ByteSerializerFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace ByteSerializerFiles {

bool WriteAllBytes(const std::string& path, const std::uint8_t* bytes, std::size_t count) {
    if (path.empty()) return false;
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    // From here each call stands left of "&& ok", so it still runs after an earlier failure and
    // the file is closed.
    bool ok = count == 0 || std::fwrite(bytes, 1, count, file) == count;
    ok = std::fflush(file) == 0 && ok;
    // Without this, a crash after the rename could leave the new name on incomplete data.
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) {
        std::filesystem::rename(temporary, path, error);
        if (!error) return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[8192];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + read);
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

} // namespace ByteSerializerFiles
