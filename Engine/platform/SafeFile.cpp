#include "Engine/platform/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::SafeFile {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

bool Replace(const std::string& path, std::string_view bytes, mode_t mode) {
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        const bool ownerOnly = (mode & 0077) == 0;
        if (!std::filesystem::exists(target.parent_path(), error)) {
            std::filesystem::create_directories(target.parent_path(), error);
            if (error) return false;
            if (ownerOnly) ::chmod(target.parent_path().c_str(), 0700);
        }
    }
    std::string temp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::optional<std::string> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

} // namespace Engine::SafeFile
