// The picture canvas: edges are covered in proportion, outlines surround the fill, and the
// picture list is read strictly.

#include "tools/pictures/Canvas.h"
#include "tools/pictures/PictureList.h"

#include <gtest/gtest.h>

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
