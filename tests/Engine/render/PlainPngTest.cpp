// The fast reader of plain PNG pictures: every row filter undone exactly, the compressed rows
// found however they are split, and every other kind of file, or any fault, left to the general
// decoder, which then reads it as before.

#include "Engine/render/PlainPng.h"
#include "Engine/render/ImageCodec.h"
#include "support/CountingAllocator.h"
#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TestSupport::FilteredRows;
using TestSupport::PngChunk;
using TestSupport::PngFromChunks;
using TestSupport::PngHeaderChunk;
using TestSupport::StoredZlib;

constexpr int kWidth = 23, kHeight = 9;

// Pixels of small random steps between neighbours, so every filter's guesses (and the Paeth
// guess's ties) come up.
std::vector<std::uint8_t> Pixels() {
    // 23 * 9 * 4 = 828 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    // The start value is fixed, so every call gives the same pixels. The tests rely on this when
    // they call the function again for the expected picture.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // The neighbour is the same channel of the pixel before, four bytes back. The first pixel
        // of a row follows on from the last of the row above, and the very first starts from 128.
        const std::uint8_t near = i >= 4 ? rgba[i - 4] : 128;
        // The remainder of 0 to 4 less 2 is a step of -2 to 2; the cast wraps a value that leaves
        // the range of a byte.
        rgba[i] = static_cast<std::uint8_t>(near + static_cast<int>((state >> 16) % 5) - 2);
    }
    return rgba;
}

// A plain RGBA picture of the pattern with the given filters and the rows split into `parts`
// data chunks, each with `between` chunks in front of it.
std::vector<std::uint8_t> PatternFile(const std::vector<std::uint8_t>& filters, int parts = 1,
                                      const std::vector<PngChunk>& between = {}) {
    const std::vector<std::uint8_t> stream = StoredZlib(FilteredRows(Pixels(), kWidth, kHeight, 4, filters));
    std::vector<PngChunk> chunks = {PngHeaderChunk(kWidth, kHeight)};
    // The added 1 keeps the division's remainder from needing an extra chunk: 10 bytes in 3 parts
    // give a part of 4 and chunks of 4, 4 and 2.
    const std::size_t part = stream.size() / static_cast<std::size_t>(parts) + 1;
    for (std::size_t at = 0; at < stream.size(); at += part) {
        // With two or more parts these chunks also fall between data chunks, so the reader has to
        // step over them and go on with the same compressed stream.
        chunks.insert(chunks.end(), between.begin(), between.end());
        const std::size_t end = std::min(stream.size(), at + part);
        chunks.push_back(
            {"IDAT", std::vector<std::uint8_t>(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                               stream.begin() + static_cast<std::ptrdiff_t>(end))});
    }
    chunks.push_back({"IEND", {}});
    return PngFromChunks(chunks);
}

TEST(PlainPngTest, UndoesEveryRowFilterHoweverTheRowsAreSplit) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The chunks are cut by byte count and not by row, so a row, or even its filter number, may be
    // separated from what follows.
    const Case cases[] = {
        {"no filter", PatternFile({0})},
        {"sub", PatternFile({1})},
        {"up", PatternFile({2})},
        {"average", PatternFile({3})},
        {"Paeth", PatternFile({4})},
        {"a different filter on every row", PatternFile({4, 3, 2, 1, 0})},
        {"rows in three data chunks", PatternFile({1, 2}, 3)},
        {"a text chunk before each data chunk", PatternFile({3}, 2, {{"tEXt", {'a', 0, 'b'}}})},
    };
    for (const Case& c : cases) {
        Engine::DecodedImage image;
        ASSERT_TRUE(Engine::DecodePlainPng(c.bytes, image)) << c.what;
        EXPECT_EQ(image.width, kWidth) << c.what;
        EXPECT_EQ(image.height, kHeight) << c.what;
        EXPECT_EQ(image.rgba, Pixels()) << c.what;
    }
}

TEST(PlainPngTest, LeavesOtherFilesAndFaultsToTheGeneralDecoder) {
    const std::vector<std::uint8_t> rows = FilteredRows(Pixels(), kWidth, kHeight, 4, {0});
    std::vector<std::uint8_t> longer = rows;
    // Four bytes too many and one too few test the two sides of the expected length. The plain
    // reader refuses both, while the general decoder refuses only the short one.
    longer.insert(longer.end(), {0, 0, 0, 0});
    const std::vector<std::uint8_t> shorter(rows.begin(), rows.end() - 1);
    // RGB rows of the pattern's first three bytes of every pixel.
    std::vector<std::uint8_t> rgb;
    const std::vector<std::uint8_t> rgba = Pixels();
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    // The extra chunks go between the header and the data. Without `end` the file stops after its
    // data chunk.
    const auto file = [](PngChunk header, const std::vector<std::uint8_t>& stream,
                         std::vector<PngChunk> extra = {}, bool end = true) {
        std::vector<PngChunk> chunks = {std::move(header)};
        chunks.insert(chunks.end(), extra.begin(), extra.end());
        chunks.push_back({"IDAT", stream});
        if (end) chunks.push_back({"IEND", {}});
        return PngFromChunks(chunks);
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool decodes; // by the general decoder
    };
    // The RGB picture has to stay first, because the check after the loop takes it by its index.
    const Case cases[] = {
        {"RGB without alpha",
         file(PngHeaderChunk(kWidth, kHeight, 8, 2), StoredZlib(FilteredRows(rgb, kWidth, kHeight, 3, {0}))),
         true},
        {"16 bits a channel", file(PngHeaderChunk(kWidth, kHeight, 16, 6), StoredZlib(rows)), false},
        {"interlaced", file(PngHeaderChunk(kWidth, kHeight, 8, 6, 1), StoredZlib(rows)), false},
        {"a palette chunk", file(PngHeaderChunk(kWidth, kHeight), StoredZlib(rows), {{"PLTE", {1, 2, 3}}}),
         true},
        {"an unknown chunk the picture needs",
         file(PngHeaderChunk(kWidth, kHeight), StoredZlib(rows), {{"QUUX", {}}}), false},
        {"a spoilt checksum of the rows", file(PngHeaderChunk(kWidth, kHeight), StoredZlib(rows, false)),
         true},
        {"more bytes than the rows", file(PngHeaderChunk(kWidth, kHeight), StoredZlib(longer)), true},
        {"fewer bytes than the rows", file(PngHeaderChunk(kWidth, kHeight), StoredZlib(shorter)), false},
        {"an unknown row filter",
         file(PngHeaderChunk(kWidth, kHeight), StoredZlib(FilteredRows(rgba, kWidth, kHeight, 4, {0, 5}))),
         false},
        {"no end chunk", file(PngHeaderChunk(kWidth, kHeight), StoredZlib(rows), {}, false), false},
        {"no header chunk first", PngFromChunks({{"IDAT", StoredZlib(rows)}, {"IEND", {}}}), false},
        {"no data chunk", PngFromChunks({PngHeaderChunk(kWidth, kHeight), {"IEND", {}}}), false},
        {"a header of zero width", file(PngHeaderChunk(0, kHeight), StoredZlib(rows)), false},
    };
    for (const Case& c : cases) {
        Engine::DecodedImage plain;
        EXPECT_FALSE(Engine::DecodePlainPng(c.bytes, plain)) << c.what;
        // A refusal must leave the picture empty and not half filled, even when the fault lies
        // late in the rows.
        EXPECT_TRUE(plain.rgba.empty() && plain.width == 0) << c.what;
        Engine::DecodedImage image;
        std::string error;
        EXPECT_EQ(Engine::DecodeImage(c.bytes, image, error), c.decodes) << c.what << ": " << error;
        if (!c.decodes) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    // The general decoder gives the RGB picture its full alpha.
    Engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(Engine::DecodeImage(cases[0].bytes, image, error)) << error;
    std::vector<std::uint8_t> opaque = rgba;
    // Alpha is every fourth byte, starting at 3. The colours stay as they were, so only the
    // missing channel may differ from the source pixels.
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    EXPECT_EQ(image.rgba, opaque);
}

TEST(PlainPngTest, ACutFileIsRefusedAtEveryLength) {
    const std::vector<std::uint8_t> whole = PatternFile({4, 1});
    // Tries every length from nothing to one byte short. The longest ones hold all the rows and
    // lack only part of the end chunk, so complete pixels alone are not enough.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Engine::DecodedImage image;
        EXPECT_FALSE(Engine::DecodePlainPng(std::span(whole.data(), length), image)) << length;
    }
    // The whole file is accepted, which shows that the refusals above come from the cut and not
    // from the picture itself.
    Engine::DecodedImage image;
    EXPECT_TRUE(Engine::DecodePlainPng(whole, image));
}

TEST(PlainPngTest, TheInflatersMemoryComesFromTheCountedAllocator) {
    const std::vector<std::uint8_t> bytes = PatternFile({0});
    Engine::DecodedImage image;
    // Counting starts after the file is built. The pixels account for 828 bytes, so the total must
    // pass 828 + 4096 = 4924; if the inflater took its memory elsewhere, the count would fall
    // short.
    TestSupport::AllocationScope scope;
    ASSERT_TRUE(Engine::DecodePlainPng(bytes, image));
    // The pixels are under a kilobyte; the inflater's tables are some kilobytes more.
    EXPECT_GT(scope.Bytes(), image.rgba.size() + 4096);
}

} // namespace
