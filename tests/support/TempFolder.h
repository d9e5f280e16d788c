#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. The one helper for a test's own files.
class TempFolder {
public:
    explicit TempFolder(std::string_view tag = "quabb") {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 (std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes a file under the folder, making its subfolders.
    void Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path file = *this / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string path_;
};

} // namespace TestSupport
