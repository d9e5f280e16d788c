#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Engine::SafeFile {

// Replaces the file's content crash-safe: a temporary file in the same folder is written,
// flushed to disk, given `mode` and renamed over the old one, so a reader sees the old or the
// new content and never a mix. The parent folder is created (owner-only when `mode` is).
// A file that already holds exactly these bytes (and `mode`) is left as it is. False, with the
// old file unchanged, when anything fails.
bool Replace(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// The same write without making folders, for callers that report the exact failure: 0, or the
// errno of the step that failed. With no `mode` an existing file keeps its permissions and a new
// one gets the process's default. `beforeRename` sees the finished temporary file (tests use it
// to stand in for a crash at that point).
int ReplaceOrError(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                   const std::function<void(const std::string& temporaryPath)>& beforeRename = {});

// The one naming of the temporary files above: `<file>.tmp<pid>_<n>`.
std::string TemporaryPathFor(const std::string& path);

// Whether a file name is a temporary file of an unfinished replace: the naming above, or the
// `<file>.tmpXXXXXX` form (six letters or digits) that older builds left.
bool IsTemporaryFileName(std::string_view fileName);

// Removes every temporary file of an unfinished replace directly inside `folder`; only safe where
// nothing is being written into it. The number removed.
int RemoveTemporaryFiles(const std::string& folder);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> Read(const std::string& path);

} // namespace Engine::SafeFile
