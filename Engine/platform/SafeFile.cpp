/*
 * Replaces files so that a reader finds either the old content or the new, and reads them whole.
 * ReplaceOrError writes a uniquely named temporary beside the target, flushes it and renames it
 * over the target; Replace first creates the parent folder if needed. A failed replacement unlinks
 * its temporary, while one left by a killed process is found by its name in RemoveTemporaryFiles.
 * TemporaryPathFor and IsTemporaryFileName must therefore agree on the form of that name.
 */
#include "Engine/platform/SafeFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::SafeFile {

namespace {

constexpr std::string_view TemporaryMark = ".tmp";

// Returns 0 or an errno. write may take fewer bytes than offered, so the written part is cut off
// and the rest offered again.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Whether the file already holds exactly these bytes, with the wanted permissions: then there is
// nothing to write and no flush to wait for (a start-up saves its unchanged record several times).
bool AlreadyHolds(const std::string& path, const struct stat& target, std::string_view bytes,
                  std::optional<mode_t> mode) {
    if (!S_ISREG(target.st_mode) || static_cast<std::size_t>(target.st_size) != bytes.size()) return false;
    // The mask drops the file type: 0100600 becomes 0600.
    if (mode && (target.st_mode & 07777) != *mode) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16384];
    std::size_t at = 0;
    bool same = true;
    while (same) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // End of file is a match only if every byte was seen, which catches a file that shrank
            // since stat.
            same = got == 0 && at == bytes.size();
            break;
        }
        const auto count = static_cast<std::size_t>(got);
        same = at + count <= bytes.size() && bytes.compare(at, count, std::string_view(buffer, count)) == 0;
        at += count;
    }
    ::close(fd);
    return same;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

// The process id separates processes and the counter separates calls: in process 42, "save.json"
// may give "save.json.tmp42_0", then "save.json.tmp42_1".
std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::string temp = path;
    temp += TemporaryMark;
    temp += std::to_string(::getpid());
    temp += '_';
    temp += std::to_string(counter++);
    return temp;
}

bool IsTemporaryFileName(std::string_view fileName) {
    // The last mark counts, since the target's own name may contain ".tmp" too.
    const std::size_t mark = fileName.rfind(TemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view tail = fileName.substr(mark + TemporaryMark.size());
    const std::size_t separator = tail.find('_');
    if (separator != std::string_view::npos)
        return AllDigits(tail.substr(0, separator)) && AllDigits(tail.substr(separator + 1));
    // Six letters or digits, the form of mkstemp's suffix, are accepted as well: "a.tmpXy12Zq"
    // matches, "a.tmp12" does not.
    if (tail.size() != 6) return false;
    for (const char c : tail)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Meant for a folder nobody is writing in, as a temporary still in use matches too. A missing
// folder gives 0.
int RemoveTemporaryFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    int removed = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        if (!IsTemporaryFileName(it->path().filename().string())) continue;
        if (fs::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

int ReplaceOrError(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                   const std::function<void(const std::string&)>& beforeRename) {
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) return EISDIR;
    // A beforeRename callback must be given a finished temporary, so its presence rules out this
    // shortcut.
    if (exists && !beforeRename && AlreadyHolds(path, target, bytes, mode)) return 0;

    const std::string temp = TemporaryPathFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
    if (fd < 0) return errno;
    int error = 0;
    // The umask narrows the mode given to open; fchmod sets it exactly, before any content is
    // written.
    if (mode) {
        if (::fchmod(fd, *mode) != 0) error = errno;
    } else if (exists) {
        ::fchmod(fd, target.st_mode & 07777); // keep the file's permissions
    }
    if (error == 0) error = WriteAll(fd, bytes);
    // Flushed before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Closed even after an error, but the earlier error is the one reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && beforeRename) {
        try {
            beforeRename(temp);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

bool Replace(const std::string& path, std::string_view bytes, mode_t mode) {
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        const bool ownerOnly = (mode & 0077) == 0;
        if (!std::filesystem::exists(target.parent_path(), error)) {
            std::filesystem::create_directories(target.parent_path(), error);
            if (error) return false;
            // Only the innermost folder, and only when created here, is narrowed; an existing one
            // keeps its permissions.
            if (ownerOnly) ::chmod(target.parent_path().c_str(), 0700);
        }
    }
    return ReplaceOrError(path, bytes, mode) == 0;
}

std::optional<std::string> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file gives an empty text, not nullopt: inserting no characters marks content as
    // failed, not in.
    if (in.bad()) return std::nullopt;
    return content.str();
}

} // namespace Engine::SafeFile
