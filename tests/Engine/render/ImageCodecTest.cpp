// Picture decoding: PNG and JPEG only, and no picture larger than the game can use, refused from
// its header before any pixel memory is taken.

#include "Engine/render/ImageCodec.h"
#include "support/CountingAllocator.h"
#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TestSupport::PatternJpeg;
using TestSupport::PatternPixels;
using TestSupport::PatternPng;

// Writes the lowest `bytes` bytes of the value, highest first, as PNG and JPEG store their
// numbers: 4097 in four bytes is 00 00 10 01. Higher bytes that do not fit are dropped.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A PNG signature and header chunk stating the size, then a few bytes of nothing.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A chunk states the length of its content alone, without its name or checksum: 4 bytes of
    // width, 4 of height and 5 of format make 13.
    PutBig(out, 13, 4);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    PutBig(out, width, 4);
    PutBig(out, height, 4);
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0}); // RGBA 8-bit, then a checksum
    // The data chunk holds just the two bytes that open a zlib stream, followed by a zero
    // checksum. There are no pixels to decode, so a refusal for size can come only from the
    // header.
    PutBig(out, 2, 4);
    out.insert(out.end(), {'I', 'D', 'A', 'T', 0x78, 0x9C, 0, 0, 0, 0});
    return out;
}

// A JPEG start and baseline frame header of three components stating the size.
std::vector<std::uint8_t> JpegHeader(std::uint16_t width, std::uint16_t height) {
    // The frame's length of 0x11 = 17 counts itself: 2 for the length, 1 for the precision, 4 for
    // the size, 1 for the component count and 3 for each of three components.
    std::vector<std::uint8_t> out = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08};
    // JPEG puts the height before the width, the other way round from PNG.
    PutBig(out, height, 2);
    PutBig(out, width, 2);
    out.insert(out.end(), {3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    return out;
}

// Taking ints lets characters and values such as 0xFF stand in one list without narrowing errors.
// A value above 255 would keep only its low byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(ImageCodecTest, DecodesPngAndJpegUpToTheLargestSide) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int width;
        int height;
        std::size_t copies; // of the pixels the decoder holds at once
    };
    // A plain PNG is inflated straight into the pixels it gives; a JPEG is decoded into a
    // buffer of the decoder's own first.
    const Case cases[] = {
        {"PNG", PatternPng(5, 3), 5, 3, 1},
        {"PNG of the largest width", PatternPng(4096, 1), 4096, 1, 1},
        {"PNG of the largest height", PatternPng(1, 4096), 1, 4096, 1},
        {"JPEG", PatternJpeg(16, 8), 16, 8, 2},
    };
    // Each case gets a fresh picture and a fresh count. The encoded bytes were built before the
    // loop, so the count covers the decoding alone: at least 5 * 3 * 4 = 60 bytes for the small
    // PNG, and 2 * 512 = 1024 for the JPEG.
    for (const Case& c : cases) {
        Engine::DecodedImage image;
        std::string error;
        TestSupport::AllocationScope scope;
        ASSERT_TRUE(Engine::DecodeImage(c.bytes, image, error)) << c.what << ": " << error;
        EXPECT_EQ(image.width, c.width) << c.what;
        EXPECT_EQ(image.height, c.height) << c.what;
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4) << c.what;
        // The decoder's own memory is counted too.
        EXPECT_GE(scope.Bytes(), image.rgba.size() * c.copies) << c.what;
    }
    Engine::DecodedImage png;
    std::string error;
    ASSERT_TRUE(Engine::DecodeImage(PatternPng(5, 3), png, error));
    EXPECT_EQ(png.rgba, PatternPixels(5, 3)) << "PNG is lossless";
}

TEST(ImageCodecTest, RefusesOtherFormats) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        // 18 bytes of header stating 16384 x 16384 true colour, and one of pixels.
        {"TGA", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0x00, 0x40, 32, 0x28, 0xFF})},
        {"GIF", Bytes({'G', 'I', 'F', '8', '9', 'a', 0x00, 0x40, 0x00, 0x40, 0xF0, 0, 0, 0, 0, 0, 0xFF, 0xFF,
                       0xFF, ',', 0, 0, 0, 0, 0x00, 0x40, 0x00, 0x40, 0, 2, 2, 0x44, 0x01, 0, ';'})},
        {"BMP", Bytes({'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x00, 0x40, 0, 0, 0x00,
                       0x40, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0, 0, 1, 2, 3, 0})},
        {"PPM", Bytes({'P', '6', '\n', '4', ' ', '4', '\n', '2', '5', '5', '\n', 1, 2, 3})},
        {"PNG signature cut short", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A})},
        {"text", Bytes({'h', 'e', 'l', 'l', 'o'})},
    };
    for (const Case& c : cases) {
        Engine::DecodedImage image;
        std::string error;
        EXPECT_FALSE(Engine::DecodeImage(c.bytes, image, error)) << c.what;
        // The wording is the same for every case, the PNG signature cut to six of its eight bytes
        // included: without the whole signature the bytes do not count as a PNG at all.
        EXPECT_EQ(error, "not a PNG or JPEG picture") << c.what;
        EXPECT_TRUE(image.rgba.empty()) << c.what;
    }
}

TEST(ImageCodecTest, RefusesOversizedPicturesFromTheirHeaderAlone) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The first two are one pixel over the limit of 4096, on one side each, so both sides must be
    // checked. The square of 100000 does not fit in 32 bits, so a limit on a wrapped product could
    // let such a picture through.
    const Case cases[] = {
        {"PNG one pixel too wide", PngHeader(4097, 1)},
        {"PNG one pixel too tall", PngHeader(1, 4097)},
        {"PNG of 16384 x 16384", PngHeader(16384, 16384)},
        {"PNG of 100000 x 100000", PngHeader(100000, 100000)},
        {"JPEG of 4097 x 16", JpegHeader(4097, 16)},
        {"JPEG of 65535 x 65535", JpegHeader(65535, 65535)},
    };
    for (const Case& c : cases) {
        Engine::DecodedImage image;
        std::string error;
        TestSupport::AllocationScope scope;
        EXPECT_FALSE(Engine::DecodeImage(c.bytes, image, error)) << c.what;
        EXPECT_NE(error.find("too large"), std::string::npos) << c.what << ": " << error;
        // The pixels of the 16384 x 16384 picture would take 1 GiB. The bound is not zero, as the
        // reason itself may need memory.
        EXPECT_LT(scope.Bytes(), 64u * 1024) << c.what << ": refused before the pixels were decoded";
    }
}

TEST(ImageCodecTest, RefusesAJpegWhoseHuffmanTableHoldsMoreThan256Codes) {
    // The same count is given for all 16 code lengths, so the tables hold 256, 272 and 4080 codes:
    // exactly full, just over, and far over.
    for (const int perLength : {16, 17, 255}) {
        SCOPED_TRACE(perLength);
        std::vector<uint8_t> bytes = {0xFF, 0xD8};
        const std::size_t codes = static_cast<std::size_t>(perLength) * 16;
        // The segment length covers its own 2 bytes, the table's class and number, the 16 counts
        // and one byte for each code. For 256 codes that is 275, written as 01 13.
        const std::size_t length = 2 + 1 + 16 + codes;
        bytes.insert(bytes.end(), {0xFF, 0xC4, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF), 0x00});
        for (int i = 0; i < 16; ++i) bytes.push_back(static_cast<uint8_t>(perLength));
        bytes.insert(bytes.end(), codes, 0x01);
        bytes.insert(bytes.end(), {0xFF, 0xD9});
        Engine::DecodedImage image;
        std::string error;
        // Without a frame no picture decodes; a full table of 256 codes is still the decoder's to judge.
        EXPECT_FALSE(Engine::DecodeImage(bytes, image, error));
        // The check works both ways: above 256 codes the reason must name the table, and at
        // exactly 256 it must be some other reason.
        EXPECT_EQ(error.find("Huffman table") != std::string::npos, codes > 256) << error;
    }
}

} // namespace

namespace {

// The rows of a decoded picture turned over, as texels.
std::vector<Engine::Color32> BottomUp(const Engine::DecodedImage& image) {
    std::vector<Engine::Color32> texels;
    // Starts at the last row, as pictures store the top row first and texels the bottom one. The
    // columns keep their order, so the picture is turned over and not rotated.
    for (int row = image.height - 1; row >= 0; --row) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(row) * image.width + x) * 4;
            texels.push_back({p[0], p[1], p[2], p[3]});
        }
    }
    return texels;
}

TEST(ImageCodecTest, TexelsAreThePicturesRowsBottomFirst) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> rgb;
    {
        const std::vector<std::uint8_t> rgba = PatternPixels(6, 4);
        std::vector<std::uint8_t> rows;
        // A PNG row begins with its filter number, here 0 for none. Three of the four channels are
        // kept, so a row is 1 + 6 * 3 = 19 bytes and the picture 76.
        for (int y = 0; y < 4; ++y) {
            rows.push_back(0);
            for (int x = 0; x < 6; ++x)
                for (int c = 0; c < 3; ++c)
                    rows.push_back(rgba[(static_cast<std::size_t>(y) * 6 + x) * 4 + c]);
        }
        // Colour type 2 is RGB without alpha, which the reader of plain PNGs leaves to the general
        // decoder. That covers a second way to the same texels.
        rgb = TestSupport::PngFromChunks(
            {TestSupport::PngHeaderChunk(6, 4, 8, 2), {"IDAT", TestSupport::StoredZlib(rows)}, {"IEND", {}}});
    }
    // With an odd number of rows the middle one stays where it is, with an even number each has a
    // partner, and a single row is its own mirror.
    const Case cases[] = {
        {"a plain PNG of an odd number of rows", PatternPng(5, 3)},
        {"a plain PNG of an even number of rows", PatternPng(3, 4)},
        {"a plain PNG of one row", PatternPng(9, 1)},
        {"a PNG for the general decoder", rgb},
        {"a JPEG", PatternJpeg(16, 8)},
    };
    for (const Case& c : cases) {
        Engine::DecodedImage image;
        Engine::DecodedTexels texels;
        std::string error;
        ASSERT_TRUE(Engine::DecodeImage(c.bytes, image, error)) << c.what << ": " << error;
        ASSERT_TRUE(Engine::DecodeTexels(c.bytes, texels, error)) << c.what << ": " << error;
        EXPECT_EQ(texels.width, image.width) << c.what;
        EXPECT_EQ(texels.height, image.height) << c.what;
        EXPECT_EQ(texels.texels, BottomUp(image)) << c.what;
    }
}

TEST(ImageCodecTest, TexelsAreRefusedForWhatThePicturesAreRefusedFor) {
    // The last case has a whole PNG signature and then only a chunk's length, so it gets past the
    // format check and fails on the chunk.
    const std::vector<std::uint8_t> cases[] = {
        {},
        Bytes({'h', 'e', 'l', 'l', 'o'}),
        PngHeader(4097, 1),
        Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 1}),
    };
    for (const std::vector<std::uint8_t>& bytes : cases) {
        Engine::DecodedImage image;
        Engine::DecodedTexels texels;
        std::string pictureError, texelError;
        EXPECT_FALSE(Engine::DecodeImage(bytes, image, pictureError));
        EXPECT_FALSE(Engine::DecodeTexels(bytes, texels, texelError));
        // The reasons must match word for word, so a caller learns the same whichever form it
        // asked for.
        EXPECT_EQ(texelError, pictureError);
        EXPECT_TRUE(texels.texels.empty());
    }
}

} // namespace
