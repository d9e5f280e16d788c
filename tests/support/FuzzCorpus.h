#pragma once

// The seed corpora of the fuzz targets (tests/fuzz/corpus/<name>), which the normal tests
// replay with and without random mutations.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

namespace TestSupport {

inline std::filesystem::path FuzzCorpusFolder(std::string_view name) {
    const char* source = std::getenv("QUABB_SOURCE_DIR");
    // Without the variable: tests/support/FuzzCorpus.h is two folders below the root.
    const std::filesystem::path root = source != nullptr
                                           ? std::filesystem::path(source)
                                           : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "tests" / "fuzz" / "corpus" / name;
}

inline std::vector<std::vector<std::uint8_t>> FuzzCorpusSeeds(std::string_view name) {
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzCorpusFolder(name))) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

// One to four random edits at positions from `keep` on: a random byte, a byte of
// `structural`, the rest cut off, or a byte of the input repeated.
inline void MutateSeed(std::vector<std::uint8_t>& bytes, std::mt19937& random, std::string_view structural,
                       std::size_t keep) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && bytes.size() > keep; ++e) {
        const std::size_t at = keep + random() % (bytes.size() - keep);
        switch (random() % 4) {
        case 0:
            bytes[at] = static_cast<std::uint8_t>(random());
            break;
        case 1:
            bytes[at] = static_cast<std::uint8_t>(structural[random() % structural.size()]);
            break;
        case 2:
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
            break;
        default:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes[random() % bytes.size()]);
            break;
        }
    }
}

} // namespace TestSupport
