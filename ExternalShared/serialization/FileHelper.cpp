/*
 * Reads and writes whole files, and walks a file line by line, reporting failures as typed file
 * errors. Whole-file writes meet in ReplaceFile, which hands the content to the engine's replacing
 * writer together with the test hook; AppendText alone writes to the target in place. Reading text
 * goes through the engine's encoding detection, either decoded at once by ReadAllText or streamed
 * by FileLines. The POSIX calls pass errno to ThrowFor, which picks the error type. The Try
 * variants wrap their throwing namesakes and reduce a failure to false.
 */
#include "ExternalShared/serialization/FileHelper.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

#include "Engine/core/Utf.h"
#include "Engine/platform/SafeFile.h"
#include "ExternalShared/collections/Errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vexo::Helpers {

namespace {

namespace fs = std::filesystem;

// Returned by reference so that the setter can assign a new hook through the same accessor that
// ReplaceFile reads.
std::function<void(const std::string&)>& BeforeReplaceHook() {
    return FrameworkStatics::StateOf<FileHelper, std::function<void(const std::string&)>>();
}

std::string ParentOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "save.txt" has an empty parent, which means the working folder; "." lets
    // the folder check in ThrowFor work for it.
    return parent.empty() ? std::string(".") : parent.string();
}

// Takes the error number by value, so the filesystem query below cannot disturb it.
[[noreturn]] void ThrowFor(int error, const std::string& path) {
    std::error_code ec;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        // The error number alone does not tell a missing file from a missing folder, so the parent
        // is looked up. For "a/b.txt", a missing "a" gives FolderNotFoundError; an existing one
        // gives FileNotFoundError.
        if (!fs::is_directory(ParentOf(path), ec)) {
            throw FolderNotFoundError("A folder on the path does not exist: '" + path + "'.");
        }
        throw FileNotFoundError("The file does not exist: '" + path + "'.");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        throw AccessDeniedError("No permission for '" + path + "'.");
    default:
        throw FileError(std::string(std::strerror(error)) + " : '" + path + "'");
    }
}

// Closes the descriptor on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor number twice, and by then that number could belong to
    // another open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a deferred write error shows here).
    bool Close() {
        const int fd = fd_;
        // Cleared before closing so the destructor does not close it again, even when the close
        // reports an error.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

void WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        // A write may accept fewer bytes than asked, so the loop advances by what was taken and
        // goes on with the rest. An interrupted call is simply repeated.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowFor(errno, path);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Replaces the whole content of `path` through the engine's one crash-safe writer; any failure
// leaves the target as it was and is thrown as the exact file error.
void ReplaceFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int error = Engine::SafeFile::ReplaceOrError(
        path, std::string_view(reinterpret_cast<const char*>(data), size), std::nullopt, BeforeReplaceHook());
    if (error != 0) ThrowFor(error, path);
}

void ReplaceFile(const std::string& path, std::string_view text) {
    ReplaceFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Treats "\r\n" as one break; a lone "\r" or "\n" also ends a line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break is a line, but a final break adds no empty one: "a\r\nb\n" gives
    // "a" and "b".
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Catches everything, because an exception leaving the noexcept Try methods would terminate the
// program.
template <class Fn> bool Guarded(Fn&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

FileLines::Iterator FileLines::begin() {
    // The lines can be walked once. A second begin throws, and the flag is set before opening, so
    // a failed first attempt counts too.
    if (started_) throw Vexo::NotSupportedError();
    started_ = true;
    {
        // Opened once by descriptor first, for an exact error (missing file or folder, access).
        Descriptor probe(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
        if (probe.Get() < 0) ThrowFor(errno, path_);
        struct stat info {};
        // Opening a folder read-only can succeed, so the type is checked separately.
        if (::fstat(probe.Get(), &info) == 0 && S_ISDIR(info.st_mode)) ThrowFor(EISDIR, path_);
    }
    auto file = std::make_unique<std::ifstream>(path_, std::ios::binary);
    if (!file->is_open()) throw FileError("Could not open '" + path_ + "'.");
    std::uint8_t head[4] = {};
    file->read(reinterpret_cast<char*>(head), sizeof head);
    const auto headLength = static_cast<std::size_t>(file->gcount());
    // A file shorter than four bytes sets the end and fail flags, and seekg would fail while the
    // fail flag is set.
    file->clear();
    file->seekg(0);
    std::size_t markLength = 0;
    const Engine::Utf::TextEncoding encoding =
        Engine::Utf::DetectEncoding(std::span<const std::uint8_t>(head, headLength), markLength);
    if (encoding == Engine::Utf::TextEncoding::Utf8) {
        // UTF-8 stays a stream read on demand, so a large file is not loaded whole.
        stream_ = std::move(file);
    } else {
        // Wide text is decoded whole; its lines are then served from memory.
        const std::string bytes{std::istreambuf_iterator<char>(*file), std::istreambuf_iterator<char>()};
        stream_ = std::make_unique<std::istringstream>(Engine::Utf::DecodeText(std::string_view(bytes)));
    }
    if (!Next()) return end();
    // The first line loses a UTF-8 byte-order mark.
    if (current_.starts_with("\xEF\xBB\xBF")) current_.erase(0, 3);
    return Iterator(this);
}

bool FileLines::Next() {
    if (!stream_) return false;
    std::istream& in = *stream_;
    if (in.peek() == std::char_traits<char>::eof()) {
        // Dropping the stream closes it and makes later calls return false at once. Testing for
        // the end before reading means a final line break yields no extra empty line, as in
        // SplitLines.
        stream_.reset();
        return false;
    }
    current_.clear();
    // The character is held as int so that byte 0xFF stays distinct from the end marker.
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') break;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        current_.push_back(static_cast<char>(c));
    }
    // Invalid bytes are repaired per line, after the break was found. The line buffer is reused,
    // so each call overwrites the previous line.
    if (!Engine::Utf::IsValidUtf8(current_)) current_ = Engine::Utf::Utf8Sanitize(current_);
    return true;
}

std::vector<std::uint8_t> FileHelper::ReadAllBytes(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) ThrowFor(errno, path);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) ThrowFor(errno, path);
    if (S_ISDIR(info.st_mode)) ThrowFor(EISDIR, path);
    std::vector<std::uint8_t> bytes;
    // The size is only a hint for the allocation; the loop reads until the end, so a file that
    // grows or reports size 0 is still read whole.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowFor(errno, path);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

std::string FileHelper::ReadAllText(const std::string& path) {
    // The temporary byte vector lives until the end of this expression, which keeps the span valid
    // during decoding.
    return Engine::Utf::DecodeText(std::span<const std::uint8_t>(ReadAllBytes(path)));
}

std::vector<std::string> FileHelper::ReadAllLines(const std::string& path) {
    return SplitLines(ReadAllText(path));
}

std::vector<std::string> FileHelper::GetLinesFromFile(const std::string& filepath) {
    return ReadAllLines(filepath);
}

FileLines FileHelper::GetFileByLines(const std::string& filePath) { return FileLines(filePath); }

// Stops at the first match without walking the remaining lines. The search runs within one line,
// so a text containing a line break is not found, and an empty search text matches the first line
// if there is one.
bool FileHelper::ContainsString(const std::string& filePath, std::string_view searchedString) {
    FileLines lines(filePath);
    for (const std::string& line : lines) {
        if (line.find(searchedString) != std::string::npos) return true;
    }
    return false;
}

bool FileHelper::ContainsString(const std::string& filePath,
                                const std::vector<std::string>& searchedStrings) {
    FileLines lines(filePath);
    for (const std::string& line : lines) {
        // One matching entry is enough; an empty list gives false after the whole file was walked.
        for (const std::string& searched : searchedStrings) {
            if (line.find(searched) != std::string::npos) return true;
        }
    }
    return false;
}

void FileHelper::WriteAllText(const std::string& path, std::string_view text) { ReplaceFile(path, text); }

bool FileHelper::TryWriteAllText(const std::string& path, std::string_view text) noexcept {
    return Guarded([&] { WriteAllText(path, text); });
}

void FileHelper::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    ReplaceFile(path, bytes.data(), bytes.size());
}

bool FileHelper::TryWriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) noexcept {
    return Guarded([&] { WriteAllBytes(path, bytes); });
}

void FileHelper::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, int count,
                               int startIndex) {
    if (count < 0) throw Vexo::ArgumentOutOfRangeError("The number must not be negative.", "count");
    if (startIndex < 0)
        throw Vexo::ArgumentOutOfRangeError("The number must not be negative.", "startIndex");
    // Both values are known to be non-negative, and adding them as size_t avoids int overflow.
    // With 10 bytes, start 8 and count 3 reach 11 and throw, while start 10 and count 0 write an
    // empty file. The checks come before ReplaceFile, so a bad range leaves the target untouched.
    if (static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(count) > bytes.size()) {
        throw Vexo::ArgumentOutOfRangeError("Offset and length go past the end of the array.",
                                                "count");
    }
    ReplaceFile(path, bytes.data() + startIndex, static_cast<std::size_t>(count));
}

bool FileHelper::TryWriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, int count,
                                  int startIndex) noexcept {
    return Guarded([&] { WriteAllBytes(path, bytes, count, startIndex); });
}

void FileHelper::WriteAllLines(const std::string& path, const std::vector<std::string>& content) {
    std::string text;
    for (const std::string& line : content) {
        text += line;
        // Each line gets a break, the last included: "a" and "b" are stored as "a\nb\n".
        text += '\n';
    }
    ReplaceFile(path, text);
}

void FileHelper::WriteLinesToFile(const std::vector<std::string>& linelist, const std::string& filepath) {
    std::string text;
    for (std::size_t i = 0; i < linelist.size(); ++i) {
        // Breaks go only between lines, so "a" and "b" are stored as "a\nb". An empty last entry
        // is therefore lost when the file is read back with ReadAllLines.
        if (i > 0) text += '\n';
        text += linelist[i];
    }
    ReplaceFile(filepath, text);
}

void FileHelper::AppendText(const std::string& path, std::string_view text) {
    // Creates a missing file but not a missing folder. Append mode places each write at the
    // current end of the file, and existing content is not rewritten.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.Get() < 0) ThrowFor(errno, path);
    std::string line(text);
    line += '\n';
    WriteFully(fd.Get(), reinterpret_cast<const std::uint8_t*>(line.data()), line.size(), path);
    // Closed explicitly because the destructor ignores the result, and a late write error would go
    // unnoticed.
    if (!fd.Close()) ThrowFor(errno, path);
}

bool FileHelper::IsTemporaryFileName(std::string_view fileName) {
    return Engine::SafeFile::IsTemporaryFileName(fileName);
}

void FileHelper::SetBeforeReplaceHookForTests(std::function<void(const std::string& tempPath)> hook) {
    // Replaces the hook held before. It concerns the methods that go through ReplaceFile;
    // AppendText does not use it.
    BeforeReplaceHook() = std::move(hook);
}

} // namespace Vexo::Helpers
