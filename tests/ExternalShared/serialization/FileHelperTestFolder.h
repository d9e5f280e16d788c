#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "support/TempFolder.h"

// A fresh temporary folder with helpers to put, read and list files in it.
class TestFolder : public TestSupport::TempFolder {
public:
    TestFolder() : TempFolder("quabb-helpers") {}

    // Writes raw bytes, making parent folders.
    void Put(std::string_view name, std::string_view bytes) const {
        const std::filesystem::path file = *this / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string Get(std::string_view name) const {
        std::ifstream in(*this / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(std::string_view name) const { return std::filesystem::exists(*this / name); }
    // Names of the entries directly in a folder of this one.
    std::vector<std::string> Entries(std::string_view name = "") const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(name.empty() ? Path() : *this / name)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};
