// Malformed text at large: the seed corpus and bounded random mutations of it go through the
// same check as the fuzz target (no crash, no wild read under the sanitizers, written text
// that reads back).
#include "JsonFuzzBody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path CorpusFolder() {
    const char* source = std::getenv("QUABB_SOURCE_DIR");
    const std::filesystem::path root = source != nullptr ? std::filesystem::path(source)
                                                         : std::filesystem::path(__FILE__)
                                                               .parent_path()
                                                               .parent_path()
                                                               .parent_path()
                                                               .parent_path()
                                                               .parent_path();
    return root / "tests" / "fuzz" / "corpus" / "json";
}

std::vector<Bytes> Seeds() {
    std::vector<Bytes> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

TEST(JsonCorpus, SeedsReplayCleanly) {
    const std::vector<Bytes> seeds = Seeds();
    ASSERT_GE(seeds.size(), 10u);
    for (const Bytes& seed : seeds)
        JsonFuzz::Run(seed.data(), seed.size());
}

TEST(JsonCorpus, MutatedSeedsNeverCrash) {
    const std::vector<Bytes> seeds = Seeds();
    std::mt19937 random(20261227);
    const char structural[] = "[]{}:,\"'\\/*0-eE.tfnu ";
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && bytes.size() > 1; ++e) {
            const std::size_t at = 1 + random() % (bytes.size() - 1);
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                bytes[at] = static_cast<std::uint8_t>(structural[random() % (sizeof(structural) - 1)]);
                break;
            case 2:
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes[random() % bytes.size()]);
                break;
            }
        }
        JsonFuzz::Run(bytes.data(), bytes.size());
    }
}

} // namespace
