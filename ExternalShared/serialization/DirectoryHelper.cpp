/*
 * Creates, lists, copies and deletes folder trees on top of std::filesystem. Most filesystem calls
 * here use the error-code form, and ThrowFilesystem turns a reported failure into the helper's own
 * error types. ListFolder supplies sorted entries to the recursive walks, so files are handled
 * before subfolders and in a stable order. Copy and Delete walk the source tree and mirror its
 * relative names onto the destination. They are not atomic: a failure part way leaves the earlier
 * files already copied or deleted.
 */
#include "ExternalShared/serialization/DirectoryHelper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Vexo::Helpers {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowFilesystem(const std::error_code& ec, const std::string& path) {
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
        throw AccessDeniedError("No permission for '" + path + "'.");
    }
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
        throw FolderNotFoundError("A folder on the path does not exist: '" + path + "'.");
    }
    throw FileError(ec.message() + " : '" + path + "'");
}

// Checked before Copy or Delete touches the destination, so a wrong source path does not leave a
// new empty folder behind.
void RequireSource(const std::string& sourceDirName) {
    std::error_code ec;
    if (!fs::is_directory(sourceDirName, ec)) {
        throw FolderNotFoundError("Source directory does not exist or could not be found: " +
                                         sourceDirName);
    }
}

bool Excluded(std::string_view excludeExtension, const std::string& fileName) {
    // The comparison is exact and includes the dot: ".meta" excludes "a.meta", while "meta"
    // excludes nothing. The empty test matters because a name without an extension yields "",
    // which would otherwise equal an empty exclusion and be skipped.
    return !excludeExtension.empty() && DirectoryHelper::ExtensionOf(fileName) == excludeExtension;
}

// The direct files and subfolders of a folder, each sorted by name.
void ListFolder(const std::string& dir, std::vector<fs::path>* files, std::vector<fs::path>* folders) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) ThrowFilesystem(ec, dir);
    for (const fs::directory_entry& entry : it) {
        std::error_code kind;
        // Whatever is not reported as a folder counts as a file, including an entry whose type
        // could not be read.
        if (entry.is_directory(kind)) {
            if (folders) folders->push_back(entry.path());
        } else if (files) {
            files->push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes results repeatable between runs
    // and devices.
    if (files) std::sort(files->begin(), files->end());
    if (folders) std::sort(folders->begin(), folders->end());
}

void CollectFiles(const std::string& dir, std::string_view filter, std::vector<FileEntry>& out) {
    std::vector<fs::path> files, folders;
    ListFolder(dir, &files, &folders);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        // The filter applies to file names only; subfolders are entered whatever they are called.
        if (!DirectoryHelper::MatchesWildcard(name, filter)) continue;
        // Full paths also when the folder was named relative to the working folder.
        std::error_code ec;
        fs::path full = fs::absolute(file, ec);
        // If no absolute path can be formed, the path is kept as it was listed.
        if (ec) full = file;
        out.push_back({name, full.string(), DirectoryHelper::ExtensionOf(name), full.parent_path().string()});
    }
    for (const fs::path& folder : folders)
        CollectFiles(folder.string(), filter, out);
}

} // namespace

bool DirectoryHelper::CreateIfNotExists(const std::string& dir) {
    std::error_code ec;
    // Existing folders return early, so true means the call went on to create the path.
    if (fs::is_directory(dir, ec)) return false;
    fs::create_directories(dir, ec);
    if (ec) ThrowFilesystem(ec, dir);
    return true;
}

bool DirectoryHelper::DeleteIfExists(const std::string& dir) {
    std::error_code ec;
    // A plain file at this path is not a folder, so it gives false and stays in place.
    if (!fs::is_directory(dir, ec)) return false;
    fs::remove_all(dir, ec);
    if (ec) ThrowFilesystem(ec, dir);
    return true;
}

bool DirectoryHelper::IsEmpty(const std::string& dir) {
    std::vector<fs::path> files;
    // A folder that cannot be opened throws here instead of being reported as empty.
    ListFolder(dir, &files, nullptr);
    return files.empty();
}

std::vector<FileEntry> DirectoryHelper::GetFiles(const std::string& path, std::string_view filter) {
    std::vector<FileEntry> found;
    CollectFiles(path, filter, found);
    return found;
}

void DirectoryHelper::Copy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                           std::string_view excludeExtension) {
    RequireSource(sourceDirName);
    // The destination is created even when the source holds no files, so empty subfolders are
    // reproduced too in a recursive copy.
    CreateIfNotExists(destDirName);
    std::vector<fs::path> files, folders;
    // Without the recursive flag the folder list stays empty and the last loop does nothing.
    ListFolder(sourceDirName, &files, copySubDirs ? &folders : nullptr);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        if (Excluded(excludeExtension, name)) continue;
        const std::string target = (fs::path(destDirName) / name).string();
        std::error_code ec;
        fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec);
        if (ec) ThrowFilesystem(ec, target);
    }
    for (const fs::path& folder : folders) {
        Copy(folder.string(), (fs::path(destDirName) / folder.filename()).string(), true, excludeExtension);
    }
}

void DirectoryHelper::Delete(const std::string& sourceDirName, const std::string& destDirName,
                             bool deleteSubDirs, std::string_view excludeExtension) {
    RequireSource(sourceDirName);
    std::vector<fs::path> files, folders;
    // The names come from the source, so destination files without a namesake there are not
    // considered.
    ListFolder(sourceDirName, &files, deleteSubDirs ? &folders : nullptr);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        if (Excluded(excludeExtension, name)) continue;
        const fs::path target = fs::path(destDirName) / name;
        std::error_code ec;
        // Skips a missing namesake and also a folder of the same name. A destination subfolder
        // that does not exist therefore passes without an error.
        if (!fs::is_regular_file(target, ec)) continue;
        fs::remove(target, ec);
        if (ec) ThrowFilesystem(ec, target.string());
    }
    // Only files are removed; destination folders remain even when this empties them.
    for (const fs::path& folder : folders) {
        Delete(folder.string(), (fs::path(destDirName) / folder.filename()).string(), true, excludeExtension);
    }
}

void DirectoryHelper::RemoveFilesByExtension(const std::string&, std::string_view) {}

std::optional<std::string> DirectoryHelper::GetActiveFolderPath() { return std::nullopt; }

std::string DirectoryHelper::ExtensionOf(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    // The folder part goes first, so a dot in a folder name is not taken for an extension:
    // "v1.2/readme" gives "".
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    // A name ending in its only dot, such as "a.", has no extension; "a.tar.gz" gives ".gz".
    if (dot == std::string_view::npos || dot + 1 == fileName.size()) return "";
    return std::string(fileName.substr(dot));
}

bool DirectoryHelper::MatchesWildcard(std::string_view name, std::string_view filter) {
    // Greedy match with one back-tracking point for the last "*".
    std::size_t n = 0, f = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (f < filter.size() && (filter[f] == '?' || filter[f] == name[n])) {
            ++n;
            ++f;
        } else if (f < filter.size() && filter[f] == '*') {
            // Remembers the star and first lets it match nothing; resume marks where its run would
            // end.
            star = f++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching restarts behind
            // it. For "abcb" against "a*b", the first "b" uses up the filter too early; the star
            // then grows over "b" and "c", and the final "b" matches.
            f = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Once the name is used up, leftover stars can match nothing, so "a" fits "a**"; other
    // leftover characters fail.
    while (f < filter.size() && filter[f] == '*')
        ++f;
    return f == filter.size();
}

} // namespace Vexo::Helpers
