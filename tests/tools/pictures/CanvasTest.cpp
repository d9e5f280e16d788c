// The picture canvas: edges are covered in proportion, outlines surround the fill, and the
// picture list is read strictly; written pictures are stored for a fast read.

#include "tools/pictures/Canvas.h"
#include "Engine/render/ImageCodec.h"
#include "support/TempFolder.h"
#include "tools/pictures/PictureList.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace Pictures;

TEST(CanvasTest, EdgePixelsArePartlyCoveredAndTheRestExact) {
    Canvas canvas(16, 16);
    // A square edge through the middle of column 4: half covered.
    canvas.Fill(RoundRect(4.5f, 2, 12, 14, 0), Rgba{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(canvas.At(3, 8).a, 0.0f);
    EXPECT_NEAR(canvas.At(4, 8).a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(canvas.At(8, 8).a, 1.0f);
    EXPECT_FLOAT_EQ(canvas.At(8, 8).r, 1.0f);
    EXPECT_FLOAT_EQ(canvas.At(13, 8).a, 0.0f);
}

TEST(CanvasTest, OutlineSurroundsTheFillAndOverAddsUp) {
    Canvas canvas(32, 32);
    canvas.Outlined(Circle(16, 16, 8), Solid({1, 1, 1, 1}), {0, 0, 0, 1}, 3);
    EXPECT_FLOAT_EQ(canvas.At(16, 16).r, 1.0f);
    EXPECT_FLOAT_EQ(canvas.At(16 + 9, 16).r, 0.0f);
    EXPECT_FLOAT_EQ(canvas.At(16 + 9, 16).a, 1.0f);
    EXPECT_FLOAT_EQ(canvas.At(16 + 13, 16).a, 0.0f);
    // Half-transparent over half-transparent: 1 - 0.5 * 0.5.
    Canvas layered(4, 4);
    layered.Fill(RoundRect(0, 0, 4, 4, 0), Rgba{0, 0, 1, 0.5f});
    layered.Fill(RoundRect(0, 0, 4, 4, 0), Rgba{1, 0, 0, 0.5f});
    EXPECT_NEAR(layered.At(1, 1).a, 0.75f, 1e-5f);
    EXPECT_NEAR(layered.At(1, 1).r, 2.0f / 3.0f, 1e-5f);
    // Shapes past the canvas edge are clipped, not written outside it.
    layered.Fill(Circle(-50, -50, 80), Rgba{0, 1, 0, 1});
    EXPECT_FLOAT_EQ(layered.At(0, 0).g, 1.0f);
}

TEST(PictureListTest, ReadsLinesAndNamesBadOnes) {
    std::vector<PicturePlan> plans;
    std::string error;
    ASSERT_TRUE(ParsePictureList("# comment\n\nPictures/A.png 64x32 form:Fish body=#ff0000 # trailing\n", plans, error))
        << error;
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].width, 64);
    EXPECT_EQ(plans[0].height, 32);
    EXPECT_EQ(plans[0].family, "form");
    EXPECT_EQ(plans[0].variant, "Fish");
    EXPECT_EQ(plans[0].params.Colour("body", "#000000").r, 1.0f);

    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"A.png", "line 1: expected"},
        {"A.png 64 form:Fish", "bad size \"64\""},
        {"A.png 0x4 form:Fish", "bad size"},
        {"A.png 99999x4 form:Fish", "bad size"},
        {"A.png 4x4 form:Fish body", "expected key=value"},
    };
    for (const auto& test : cases) {
        std::vector<PicturePlan> out;
        EXPECT_FALSE(ParsePictureList(test.text, out, error)) << test.text;
        EXPECT_NE(error.find(test.error), std::string::npos) << test.text << " -> " << error;
    }
    PicturePlan unknown{"A.png", 4, 4, "form", "Dragon", {}};
    EXPECT_FALSE(DrawPicture(unknown));
    unknown.family = "poster";
    EXPECT_FALSE(DrawPicture(unknown));
}

namespace {

// The image rows of a PNG file as stored: each row's filter byte, then its bytes. Empty when
// the file holds no image data that inflates.
std::vector<std::uint8_t> StoredRows(const std::vector<std::uint8_t>& png) {
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = static_cast<std::size_t>(png[at]) << 24 |
                                   static_cast<std::size_t>(png[at + 1]) << 16 |
                                   static_cast<std::size_t>(png[at + 2]) << 8 | png[at + 3];
        if (at + 12 + length > png.size()) return {};
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0)
            compressed.insert(compressed.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                              png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    std::vector<std::uint8_t> rows(1u << 20);
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK)
        return {};
    rows.resize(size);
    return rows;
}

} // namespace

// A gradient is what a writer filters by row when left to choose; the game's pictures are
// stored unfiltered, the cheapest to decode, and read back to the same bytes.
TEST(CanvasTest, WrittenPicturesKeepTheirRowsUnfilteredAndReadBackExactly) {
    Canvas canvas(64, 48);
    canvas.Fill(RoundRect(0, 0, 64, 48, 0),
                Linear({0, 0}, {0.1f, 0.3f, 0.9f, 1}, {0, 48}, {0.9f, 0.8f, 0.2f, 1}));
    canvas.Fill(Circle(30, 20, 12), Rgba{1, 0.2f, 0.4f, 0.7f});
    TestSupport::TempFolder folder("quabb-canvas-png");
    const std::string path = folder / "Gradient.png";
    ASSERT_TRUE(canvas.WritePng(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());

    const std::vector<std::uint8_t> rows = StoredRows(png);
    const std::size_t stride = 1 + 64 * 4;
    ASSERT_EQ(rows.size(), stride * 48);
    for (std::size_t row = 0; row < 48; ++row)
        EXPECT_EQ(rows[row * stride], 0) << "row " << row;

    Engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(Engine::DecodeImage(png, image, error)) << error;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(image.rgba, canvas.Rgba8());
}
