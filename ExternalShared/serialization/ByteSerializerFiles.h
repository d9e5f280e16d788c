#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The binary format's file access, in one place so it can follow the framework's file helper.
namespace ByteSerializerFiles {

// Replaces the file's content crash-safe: a temporary file in the same folder, flushed, then
// renamed over the target. False (and the old file untouched) when anything fails.
bool WriteAllBytes(const std::string& path, const std::uint8_t* bytes, std::size_t count);
// The file's bytes; nullopt when it does not exist or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);

} // namespace ByteSerializerFiles
