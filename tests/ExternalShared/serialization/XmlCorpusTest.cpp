// Malformed documents at large: the seed corpus and bounded random mutations of it go through
// the same check as the fuzz target (no crash, no wild read under the sanitizers, written text
// that reads back the same).
#include "XmlFuzzBody.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using SeedBytes = std::vector<std::uint8_t>;

TEST(XmlCorpus, SeedsReplayCleanly) {
    const std::vector<SeedBytes> seeds = TestSupport::FuzzCorpusSeeds("xml");
    ASSERT_GE(seeds.size(), 10u);
    for (const SeedBytes& seed : seeds)
        XmlFuzz::Run(seed.data(), seed.size());
}

TEST(XmlCorpus, MutatedSeedsNeverCrash) {
    const std::vector<SeedBytes> seeds = TestSupport::FuzzCorpusSeeds("xml");
    std::mt19937 random(20261227);
    const std::string_view structural = "<>/=\"'&;#![]-?x0 \r\n";
    for (int round = 0; round < 3000; ++round) {
        SeedBytes bytes = seeds[random() % seeds.size()];
        TestSupport::MutateSeed(bytes, random, structural, 0);
        XmlFuzz::Run(bytes.data(), bytes.size());
    }
}

} // namespace
