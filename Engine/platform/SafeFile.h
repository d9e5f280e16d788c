#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Engine::SafeFile {

// Replaces the file's content crash-safe: a temporary file in the same folder is written,
// flushed to disk, given `mode` and renamed over the old one, so a reader sees the old or the
// new content and never a mix. The parent folder is created (owner-only when `mode` is).
// False, with the old file unchanged, when anything fails.
bool Replace(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> Read(const std::string& path);

} // namespace Engine::SafeFile
