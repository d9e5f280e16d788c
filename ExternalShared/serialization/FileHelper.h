#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Vexo::Helpers {

// File-system errors passed to callers of the plain (non-Try) members.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};
class FileNotFoundError : public FileError {
public:
    explicit FileNotFoundError(const std::string& message) : FileError(message) {}
};
class FolderNotFoundError : public FileError {
public:
    explicit FolderNotFoundError(const std::string& message) : FileError(message) {}
};
class AccessDeniedError : public FileError {
public:
    explicit AccessDeniedError(const std::string& message) : FileError(message) {}
};

// A one-pass sequence of the lines of a text file, read as UTF-8 unless a byte-order mark
// names UTF-16 or UTF-32 (ill-formed text comes out as U+FFFD). Nothing is opened until the
// first step (begin()); the file closes at the end or when the sequence is destroyed. A
// second begin() is a NotSupportedError.
class FileLines {
public:
    class Iterator {
    public:
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(FileLines* owner) : owner_(owner) {}
        const std::string& operator*() const { return owner_->current_; }
        const std::string* operator->() const { return &owner_->current_; }
        Iterator& operator++() {
            if (!owner_->Next()) owner_ = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return owner_ == other.owner_; }

    private:
        FileLines* owner_ = nullptr;
    };

    explicit FileLines(std::string path) : path_(std::move(path)) {}
    FileLines(FileLines&&) = default;
    FileLines& operator=(FileLines&&) = default;

    Iterator begin();
    Iterator end() { return Iterator(); }
    bool IsOpen() const { return stream_ != nullptr; }

private:
    bool Next();

    std::string path_;
    std::unique_ptr<std::istream> stream_; // the file, or its decoded text for UTF-16 and UTF-32
    std::string current_;
    bool started_ = false;
};

// Whole-file reads and writes. Text is written as UTF-8 without a byte-order mark and read as
// UTF-8 unless a byte-order mark names UTF-16 or UTF-32. Writes that replace a file go to a
// temporary file in the same folder that is flushed and renamed over the target, so a failed
// write leaves the old content; appending appends. A missing parent folder is never created.
class FileHelper {
public:
    static std::string ReadAllText(const std::string& path);
    // Lines split at CR, LF or CR LF, without their ends; a final line end adds no empty line.
    static std::vector<std::string> ReadAllLines(const std::string& path);
    static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
    static std::vector<std::string> GetLinesFromFile(const std::string& filepath);
    static FileLines GetFileByLines(const std::string& filePath);
    // True at the first line that contains the text (ordinal); false at the end of the file.
    static bool ContainsString(const std::string& filePath, std::string_view searchedString);
    static bool ContainsString(const std::string& filePath, const std::vector<std::string>& searchedStrings);

    static void WriteAllText(const std::string& path, std::string_view text);
    static bool TryWriteAllText(const std::string& path, std::string_view text) noexcept;
    static void WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static bool TryWriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) noexcept;
    // Writes `count` bytes starting at `startIndex` (count comes first); a range outside the
    // buffer is an ArgumentOutOfRangeError.
    static void WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, int count,
                              int startIndex);
    static bool TryWriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, int count,
                                 int startIndex) noexcept;
    // Every line followed by "\n".
    static void WriteAllLines(const std::string& path, const std::vector<std::string>& content);
    // The lines joined by "\n", with no line end after the last.
    static void WriteLinesToFile(const std::vector<std::string>& linelist, const std::string& filepath);
    // Appends the text and "\n"; creates the file when missing.
    static void AppendText(const std::string& path, std::string_view text);

    // True for the name (without folder) of a replacing write's temporary file (the engine's
    // crash-safe writer names them). One left behind was cut off by the end of its process and
    // never holds a complete save.
    static bool IsTemporaryFileName(std::string_view fileName);

    // Called after the temporary file of a replacing write is complete and before it is
    // renamed; a throw from it simulates a failure at that point. Empty: no hook.
    static void SetBeforeReplaceHookForTests(std::function<void(const std::string& tempPath)> hook);
};

} // namespace Vexo::Helpers
