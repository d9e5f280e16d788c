// Damaged bundles at large: the seed corpus and bounded random mutations of it go through the
// same check as the fuzz target (no crash, no read outside the bytes under the sanitizers).
#include "BundleFuzzBody.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <random>

TEST(BundleCorpus, SeedsAndTheirMutationsReplayCleanly) {
    ByteSerializer::ResetForTests();
    const auto seeds = TestSupport::FuzzCorpusSeeds("bundle");
    ASSERT_GE(seeds.size(), 4u);
    std::mt19937 random(22);
    const std::string_view structural("\x00\x01\x02\x0A\x52\x7F\x80\xFF", 8);
    for (const auto& seed : seeds) {
        BundleFuzz::Run(seed.data(), seed.size());
        for (int round = 0; round < 400; ++round) {
            std::vector<std::uint8_t> bytes = seed;
            TestSupport::MutateSeed(bytes, random, structural, 0);
            BundleFuzz::Run(bytes.data(), bytes.size());
        }
    }
    ByteSerializer::ResetForTests();
}
