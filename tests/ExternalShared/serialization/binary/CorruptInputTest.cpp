// Corrupt input at large: the seed corpus and bounded random mutations of valid records go
// through the same check as the fuzz target (no crash, no wild read under the sanitizers,
// stable bytes for whatever was read).
#include "BinaryTestSupport.h"
#include "FuzzBody.h"
#include "support/FuzzCorpus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace BinaryTest;

namespace {

std::vector<Bytes> CorpusSeeds() { return TestSupport::FuzzCorpusSeeds("byte_serializer"); }

using CorruptInputTest = BinaryFormatTest;

TEST_F(CorruptInputTest, TheSeedCorpusReplaysCleanly) {
    const std::vector<Bytes> seeds = CorpusSeeds();
    ASSERT_GE(seeds.size(), 10u);
    for (const Bytes& seed : seeds) BinaryFuzz::Run(seed.data(), seed.size());
}

TEST_F(CorruptInputTest, SeedsReadAsTheirTypes) {
    // The valid seeds are real records of the type their first byte names.
    std::ifstream in(TestSupport::FuzzCorpusFolder("byte_serializer") / "sprite", std::ios::binary);
    const Bytes seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(seed.at(0), BinaryFuzz::SelectTestSprite);
    RegisterTestRecords();
    const auto sprite = ByteSerializer::Deserialize<TestSprite>(ByteSerializer::Data(seed).subspan(1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name, std::optional<std::string>("hero"));
    EXPECT_EQ(sprite->Scale, 0.5f);
    ASSERT_NE(sprite->Children, nullptr);
    ASSERT_EQ(sprite->Children->size(), 2u);
    EXPECT_EQ(sprite->Children->at(1)->Order, 255);
    EXPECT_EQ(*sprite->Frames, (std::vector<int>{1, 300}));
}

TEST_F(CorruptInputTest, RandomMutationsOfValidRecordsNeverCrash) {
    const std::vector<Bytes> seeds = CorpusSeeds();
    std::mt19937 random(20240305u);
    constexpr int kRunsPerSeed = 600;
    for (const Bytes& seed : seeds) {
        for (int run = 0; run < kRunsPerSeed; ++run) {
            const Bytes mutated = Mutate(seed, random);
            BinaryFuzz::Run(mutated.data(), mutated.size());
        }
    }
}

TEST_F(CorruptInputTest, RandomBytesForEveryTypeNeverCrash) {
    std::mt19937 random(7u);
    for (int run = 0; run < 4000; ++run) {
        Bytes bytes(1 + random() % 48);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        BinaryFuzz::Run(bytes.data(), bytes.size());
    }
}

} // namespace
