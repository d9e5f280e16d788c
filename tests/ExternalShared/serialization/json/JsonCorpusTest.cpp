// Malformed text at large: the seed corpus and bounded random mutations of it go through the
// same check as the fuzz target (no crash, no wild read under the sanitizers, written text
// that reads back).
#include "JsonFuzzBody.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> Seeds() { return TestSupport::FuzzCorpusSeeds("json"); }

TEST(JsonCorpus, SeedsReplayCleanly) {
    const std::vector<Bytes> seeds = Seeds();
    ASSERT_GE(seeds.size(), 10u);
    for (const Bytes& seed : seeds)
        JsonFuzz::Run(seed.data(), seed.size());
}

TEST(JsonCorpus, MutatedSeedsNeverCrash) {
    const std::vector<Bytes> seeds = Seeds();
    std::mt19937 random(20261227);
    const std::string_view structural = "[]{}:,\"'\\/*0-eE.tfnu ";
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = seeds[random() % seeds.size()];
        TestSupport::MutateSeed(bytes, random, structural, 1);
        JsonFuzz::Run(bytes.data(), bytes.size());
    }
}

} // namespace
