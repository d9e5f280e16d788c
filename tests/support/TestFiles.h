#pragma once

// Whole-file reads and writes for test set-ups, bypassing the code under test.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TestFiles {

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}
inline void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    Write(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace TestFiles
