// The asset pack as outside bytes: a pack round-trips, and every damaged table is refused with
// a reason instead of handing out bytes outside the file.

#include "Engine/resources/AssetPack.h"
#include "Engine/resources/AssetPackWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Engine::AssetPack;
using Engine::AssetPackWriter;

namespace {

// Converts character by character without a terminator, so Bytes("alpha") gives exactly 5 bytes.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Builds the undamaged pack that the other tests start from. The first two rows must stay A and B,
// each with a 14-character name, because FirstRow and SecondRow are computed from that. The checks
// are EXPECT rather than ASSERT since ASSERT can't be used in a function that returns a value.
std::vector<std::uint8_t> SamplePack() {
    AssetPackWriter writer;
    EXPECT_TRUE(writer.Add("Pictures/A.png", Bytes("alpha")));
    EXPECT_TRUE(writer.Add("Pictures/B.png", Bytes("bravo!")));
    EXPECT_TRUE(writer.Add("empty", {}));
    EXPECT_TRUE(writer.Add("manifest", Bytes("toc")));
    // Comes after the entry is added: the writer refuses a main asset whose name it doesn't hold.
    EXPECT_TRUE(writer.SetMainAsset("manifest"));
    return writer.Build();
}

// Overwrites four bytes in little-endian order, so 1000 (0x3E8) becomes E8 03 00 00. There is no
// bounds check; at + 3 must lie inside the buffer.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets inside SamplePack: the header, then rows of offset, length, name length, name.
constexpr std::size_t FirstRow = AssetPack::HeaderSize;
// The first row takes 4 + 4 + 2 = 10 bytes of fixed fields plus the 14 characters of
// "Pictures/A.png", so B's row starts 24 bytes after A's. Renaming A means changing the 14.
constexpr std::size_t SecondRow = FirstRow + 10 + 14;

std::string String(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

} // namespace

TEST(AssetPackTest, WrittenPackReadsBackByName) {
    std::string error;
    const auto pack = AssetPack::FromBytes(SamplePack(), error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(String(pack->Find("Pictures/A.png")), "alpha");
    EXPECT_EQ(String(pack->Find("Pictures/B.png")), "bravo!");
    EXPECT_TRUE(pack->Contains("empty"));
    // Find gives an empty result both for an entry of no bytes and for an absent name; only
    // Contains tells the two apart.
    EXPECT_TRUE(pack->Find("empty").empty());
    EXPECT_FALSE(pack->Contains("Pictures/C.png"));
    EXPECT_TRUE(pack->Find("Pictures/C.png").empty());
    ASSERT_TRUE(pack->HasMainAsset());
    EXPECT_EQ(pack->MainAssetName(), "manifest");
    EXPECT_EQ(String(pack->MainAsset()), "toc");
    EXPECT_EQ(pack->Entries().size(), 4u);
}

TEST(AssetPackTest, WriterRefusesNamesThatCannotBeFound) {
    AssetPackWriter writer;
    EXPECT_TRUE(writer.Add("a", Bytes("1")));
    EXPECT_FALSE(writer.Add("a", Bytes("2")));
    EXPECT_FALSE(writer.Add("", Bytes("3")));
    // The explicit length 8 keeps the zero byte and what follows it. Without it the string would
    // end at "nul", which is a valid name.
    EXPECT_FALSE(writer.Add(std::string("nul\0name", 8), Bytes("4")));
    EXPECT_FALSE(writer.Add(std::string(AssetPack::MaxNameLength + 1, 'n'), Bytes("5")));
    EXPECT_FALSE(writer.SetMainAsset("missing"));
}

// Each case spoils one field of a good pack and expects the reason for that field, so a refusal
// for some other cause still fails the test.
TEST(AssetPackTest, DamagedTablesAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason;
    };
    // The values are picked to reach one check each. The four rows need 24 + 24 + 15 + 18 = 81
    // bytes, so a table length of 60 ends inside the third row. Main asset 4 is one past the last
    // index, 3. A length of 0xFFFFFFF0 added to an offset in 32 bits would wrap to offset - 16 and
    // seem to fit. The name length bytes FF 03 mean 1023, which passes the length check but
    // exceeds the table.
    const std::vector<Case> cases = {
        {"shorter than the header", [](auto& b) { b.resize(AssetPack::HeaderSize - 1); }, "shorter than its header"},
        {"wrong signature", [](auto& b) { b[0] = 'X'; }, "wrong signature"},
        {"unknown version", [](auto& b) { PutU32(b, 8, 2); }, "unknown version 2"},
        {"count larger than its table", [](auto& b) { PutU32(b, 12, 1000); }, "does not fit its table"},
        {"huge count", [](auto& b) { PutU32(b, 12, 0xFFFFFFFFu); }, "does not fit its table"},
        {"main asset not an entry", [](auto& b) { PutU32(b, 16, 4); }, "main asset 4 is not an entry"},
        {"table past the end", [](auto& b) { PutU32(b, 20, static_cast<std::uint32_t>(b.size())); }, "past the end"},
        {"table shorter than its rows", [](auto& b) { PutU32(b, 20, 60); }, "runs past the table"},
        {"entry runs past the file", [](auto& b) { PutU32(b, FirstRow + 4, 0xFFFFFFF0u); }, "outside the data area"},
        {"entry starts inside the table", [](auto& b) { PutU32(b, FirstRow, 4); }, "outside the data area"},
        {"entries overlap",
         [](auto& b) {
             // B starts inside A.
             std::uint32_t a = 0;
             std::memcpy(&a, &b[FirstRow], 4);
             // A holds 5 bytes from a, so B starting at a + 2 shares the last three of them.
             PutU32(b, SecondRow, a + 2);
         },
         "overlaps"},
        {"zero-length name", [](auto& b) { b[FirstRow + 8] = 0, b[FirstRow + 9] = 0; }, "bad length"},
        {"name past the table", [](auto& b) { b[FirstRow + 8] = 0xFF, b[FirstRow + 9] = 0x03; }, "name runs past the table"},
        {"zero byte in a name", [](auto& b) { b[FirstRow + 10] = 0; }, "zero byte"},
        {"repeated name", [](auto& b) { std::memcpy(&b[SecondRow + 10], &b[FirstRow + 10], 14); }, "occurs twice"},
        {"truncated data", [](auto& b) { b.pop_back(); }, "outside the data area"},
    };
    for (const Case& test : cases) {
        // A fresh pack for each case keeps one case's damage out of the next.
        std::vector<std::uint8_t> bytes = SamplePack();
        test.damage(bytes);
        std::string error;
        EXPECT_FALSE(AssetPack::FromBytes(bytes, error)) << test.what;
        // Looks for a fragment only, so the message may carry more detail around it.
        EXPECT_NE(error.find(test.reason), std::string::npos) << test.what << ": " << error;
    }
}

// Every prefix and every single-byte change of a valid pack is either refused or gives a pack
// whose entries all lie inside the file.
TEST(AssetPackTest, NoCutOrFlippedByteReachesOutsideTheFile) {
    const std::vector<std::uint8_t> good = SamplePack();
    for (std::size_t length = 0; length < good.size(); ++length) {
        std::string error;
        // No shorter prefix may load, not even one lacking just the final byte, since the last
        // data byte belongs to an entry.
        EXPECT_FALSE(AssetPack::FromBytes({good.begin(), good.begin() + static_cast<long>(length)}, error)) << length;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Three flips per position: the lowest bit for off-by-one values, the highest for huge
        // ones, and all bits together.
        for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            std::vector<std::uint8_t> bytes = good;
            bytes[at] ^= flip;
            std::string error;
            const auto pack = AssetPack::FromBytes(bytes, error);
            // Acceptance is allowed here, because a changed byte in an entry's data or name can
            // still leave a well-formed pack.
            if (!pack) continue;
            for (const AssetPack::Entry& entry : pack->Entries()) {
                // Added in 64 bits, as a 32-bit sum could wrap to a small number and hide an entry
                // that reaches past the end.
                EXPECT_LE(static_cast<std::uint64_t>(entry.offset) + entry.length, bytes.size());
            }
        }
    }
}

TEST(AssetPackTest, OpenNamesAMissingFile) {
    TestSupport::TempFolder folder("quabb-pack");
    std::string error;
    EXPECT_FALSE(AssetPack::Open(folder / "none_bundle", error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;

    folder.Write("good_bundle", SamplePack());
    // Clears the message from the failed open, so that anything printed below comes from the
    // second one.
    error.clear();
    const auto pack = AssetPack::Open(folder / "good_bundle", error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(String(pack->Find("Pictures/B.png")), "bravo!");
}
