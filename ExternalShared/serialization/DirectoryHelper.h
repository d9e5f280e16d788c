#pragma once

#include "ExternalShared/serialization/FileHelper.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexo::Helpers {

// One file found by DirectoryHelper::GetFiles.
struct FileEntry {
    std::string Name;          // "a.txt"
    std::string FullName;      // the full path
    std::string Extension;     // ".txt" (with its dot; "" when the name has none)
    std::string DirectoryName; // the containing folder
};

class DirectoryHelper {
public:
    // False when the folder exists; otherwise creates it with its missing parents.
    static bool CreateIfNotExists(const std::string& dir);
    // Deletes the folder with everything in it; false when it does not exist.
    static bool DeleteIfExists(const std::string& dir);
    // True when the folder directly holds no file (subfolders do not count).
    static bool IsEmpty(const std::string& dir);
    // Every file under `path`, at any depth, whose name matches `filter` ("*" any run, "?" one
    // character). A folder's own files come before its subfolders', each by name.
    static std::vector<FileEntry> GetFiles(const std::string& path, std::string_view filter = "*");
    // Copies the files of a folder (and, when asked, of its subfolders) into `destDirName`,
    // replacing files there and skipping files whose extension equals `excludeExtension`.
    static void Copy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                     std::string_view excludeExtension = {});
    // Deletes from `destDirName` the files that have a namesake in the source folder (skipping
    // the excluded extension), and likewise in subfolders when asked. Nothing else changes.
    static void Delete(const std::string& sourceDirName, const std::string& destDirName, bool deleteSubDirs,
                       std::string_view excludeExtension = {});
    // Kept for callers of the editor tools; they do nothing here.
    static void RemoveFilesByExtension(const std::string& path, std::string_view extension);
    static std::optional<std::string> GetActiveFolderPath();

    // The extension of a file name from its last dot (".meta" for "a.meta" and for ".meta").
    static std::string ExtensionOf(std::string_view fileName);
    static bool MatchesWildcard(std::string_view name, std::string_view filter);
};

} // namespace Vexo::Helpers
