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

Bytes Mutate(const Bytes& seed, std::mt19937& random) {
    Bytes bytes = seed;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = bytes.size() <= 1 ? 1 : 1 + random() % (bytes.size() - 1);
        switch (random() % 6) {
        case 0: // flip bits of one byte
            if (at < bytes.size()) bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            break;
        case 1: // a random byte
            if (at < bytes.size()) bytes[at] = static_cast<std::uint8_t>(random());
            break;
        case 2: // cut the tail
            if (at < bytes.size()) bytes.resize(at);
            break;
        case 3: // insert a byte
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())),
                         static_cast<std::uint8_t>(random()));
            break;
        case 4: // a varint-looking run of high bytes
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())), 4, 0xFF);
            break;
        default: // repeat a slice (duplicate fields, nested blocks)
            if (at < bytes.size()) {
                const std::size_t length = 1 + random() % (bytes.size() - at);
                const Bytes slice(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
                bytes.insert(bytes.end(), slice.begin(), slice.end());
            }
            break;
        }
    }
    return bytes;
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
