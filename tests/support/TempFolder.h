#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with its content.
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

private:
    std::string path_;
};

} // namespace TestSupport
