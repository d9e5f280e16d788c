#pragma once

// The seed corpora of the fuzz targets (tests/fuzz/corpus/<name>, or the build's generated
// content), which the normal tests replay with and without random mutations.
#include "Engine/resources/Resources.h"

#include <algorithm>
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

// The `count` smallest files with `extension` in a folder of the generated content (empty when
// the content was not made): seeds of the game's own kind without copies in the tree.
inline std::vector<std::vector<std::uint8_t>> GeneratedSeeds(std::string_view folder, std::string_view extension,
                                                             std::size_t count) {
    const std::filesystem::path root = std::filesystem::path(Engine::Resources::GeneratedRoot()) / folder;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) < std::filesystem::file_size(b);
    });
    files.resize(std::min(files.size(), count));
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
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

// Each seed through `run`, then `rounds` mutations of it (MutateSeed from the first byte on).
template <class Run>
void ReplayWithMutations(const std::vector<std::vector<std::uint8_t>>& seeds, Run run, std::string_view structural,
                         int rounds, std::uint32_t randomSeed) {
    std::mt19937 random(randomSeed);
    for (const auto& seed : seeds) {
        run(seed.data(), seed.size());
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::uint8_t> bytes = seed;
            MutateSeed(bytes, random, structural, 0);
            run(bytes.data(), bytes.size());
        }
    }
}

} // namespace TestSupport
