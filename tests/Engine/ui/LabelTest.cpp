/*
 * Checks text by the quads a label builds, four vertices to a glyph, each with a position, a
 * colour and a place in the font atlas. A test sets the text and its options, rebuilds either the
 * one label or the whole interface, and then measures the extent of the vertices or reads them one
 * by one. The labels take their glyphs from the host's default font, so what one label asks for
 * can change the atlas that another label's vertices point into.
 */
#include "Engine/ui/Label.h"
#include "Engine/UiTestSupport.h"
#include "Engine/ui/FontFace.h"

#include <algorithm>

namespace UiTests {
namespace {

class LabelTest : public UiTest {
protected:
    // Each call makes a surface of its own, 400 by 200, with the label's rectangle at its
    // bottom-left corner.
    Engine::Label* MakeLabel(float w, float h, const std::string& text) {
        Engine::Surface* surface = MakeSurface(400, 200);
        Engine::Label* label =
            Box(surface->GetTransform(), 0, 0, w, h, "Label")->Owner().AddComponent<Engine::Label>();
        label->SetText(text);
        return label;
    }
    // The smallest and largest x of the built glyph quads.
    static std::pair<float, float> Span(Engine::Label& label) {
        // Start values beyond any real position. A label without vertices gives them back with lo
        // above hi, and the alignment checks then fail instead of passing by chance.
        float lo = 1e9f, hi = -1e9f;
        for (const Engine::UiVertex& v : label.Renderer().Vertices()) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        return {lo, hi};
    }
};

TEST_F(LabelTest, TheDefaultFaceIsReadAndMeasures) {
    Engine::FontFace& face = host->Ui().DefaultFont();
    ASSERT_TRUE(face.Valid());
    EXPECT_GT(face.Advance('W', 20), face.Advance('i', 20));
    EXPECT_FLOAT_EQ(face.LineHeight(20), 20.0f); // the size is the ascender-to-descender height
    // Descent is negative, being measured downwards from the baseline, so its sign is turned
    // before the two are compared.
    EXPECT_GT(face.Ascent(20), -face.Descent(20));
}

TEST_F(LabelTest, AlignmentPlacesTheLineInItsRectangle) {
    Engine::Label* label = MakeLabel(300, 40, "Hello");
    label->SetFontSize(20);
    struct Case {
        Engine::TextAlign align;
        float centre; // of the glyphs, relative to the rectangle's centre (-1 left, 0, +1 right)
    };
    for (const Case& c : {Case{Engine::TextAlign::MiddleLeft, -1}, Case{Engine::TextAlign::MiddleCenter, 0},
                          Case{Engine::TextAlign::MiddleRight, 1}}) {
        label->SetAlignment(c.align);
        label->Rebuild();
        const auto [lo, hi] = Span(*label);
        const float mid = (lo + hi) / 2; // the rectangle runs 0..300 with its pivot at the bottom-left
        // The three units of slack are for the blank space a glyph may have at its sides: the ink
        // need not touch the edge at 0 or 300.
        if (c.centre < 0) {
            EXPECT_LT(lo, 3.0f);
        } else if (c.centre == 0) {
            EXPECT_NEAR(mid, 150.0f, 3.0f);
        } else {
            EXPECT_GT(hi, 297.0f);
        }
    }
}

TEST_F(LabelTest, LongTextWrapsAtSpacesAndBestFitShrinksItToFit) {
    Engine::Label* label = MakeLabel(120, 45, "one two three four five six seven");
    label->SetFontSize(20);
    label->Rebuild();
    const auto [lo, hi] = Span(*label);
    EXPECT_LE(hi, 121.0f);
    EXPECT_GE(lo, -1.0f);
    float top = -1e9f, bottom = 1e9f;
    for (const Engine::UiVertex& v : label->Renderer().Vertices()) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
    }
    // A line is 20 high at size 20, so two lines cover about 40 and an extent above 50 takes a
    // third.
    EXPECT_GT(top - bottom, 50.0f); // several lines, more than fit

    label->SetBestFit(true, 6, 40);
    label->Rebuild();
    EXPECT_LT(label->ShownFontSize(), 20);
    EXPECT_GE(label->ShownFontSize(), 6);
    // Set back before measuring again, or the lowest point of the overflowing text would stay the
    // minimum.
    bottom = 1e9f;
    for (const Engine::UiVertex& v : label->Renderer().Vertices())
        bottom = std::min(bottom, v.position.y);
    EXPECT_GE(bottom, -1.0f); // everything inside the rectangle
    // A short text grows up to the largest size that fits.
    label->SetText("Hi");
    label->Rebuild();
    // The rectangle is 45 high and the largest size allowed is 40, so height does not hold a
    // single short line back.
    EXPECT_GT(label->ShownFontSize(), 30);
}

TEST_F(LabelTest, ColourTagsColourTheirGlyphsAndBrokenTagsStayText) {
    Engine::Label* label = MakeLabel(300, 40, "a<color=#ff0000>b</color>c");
    label->Rebuild();
    const auto& v = label->Renderer().Vertices();
    // The tags themselves give no quads, so a, b and c begin at vertices 0, 4 and 8.
    ASSERT_EQ(v.size(), 12u); // three glyphs
    EXPECT_EQ(v[0].color, (Engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(v[4].color, (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(v[8].color, (Engine::Color32{255, 255, 255, 255}));
    label->SetText("a<color=red>b");
    label->Rebuild();
    // Had the tag been taken as one, a and b alone would give 8 vertices.
    EXPECT_GT(label->Renderer().Vertices().size(), 12u); // the tag's letters are drawn
    label->SetRichText(false);
    label->SetText("<color=#ff0000>b");
    label->Rebuild();
    // With rich text off even a well-formed tag is drawn; b alone would be 4 vertices.
    EXPECT_GT(label->Renderer().Vertices().size(), 4u);
}

// The early label is not touched after its first build. The pass that draws the late label's
// glyphs makes the atlas grow, and that same pass must also build the early label again, or its
// vertices would point at the wrong rows.
TEST_F(LabelTest, TextsBuiltBeforeTheFontAtlasGrowsAreBuiltAgainWithItsNewUvs) {
    Engine::Label* early = MakeLabel(300, 60, "a");
    early->SetFontSize(40);
    host->Ui().Rebuild();
    Engine::FontFace& face = host->Ui().DefaultFont();
    const int rowsBefore = face.Atlas()->Height();
    const auto vs = [](Engine::Label& label) {
        std::vector<float> out;
        for (const Engine::UiVertex& v : label.Renderer().Vertices())
            out.push_back(v.uv.y);
        return out;
    };
    const std::vector<float> before = vs(*early);
    ASSERT_FALSE(before.empty());

    // Enough large glyphs to need more rows.
    Engine::Label* late = MakeLabel(400, 200, "BCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    late->SetFontSize(90);
    host->Ui().Rebuild();
    const int rowsAfter = face.Atlas()->Height();
    ASSERT_GT(rowsAfter, rowsBefore);
    const std::vector<float> after = vs(*early);
    ASSERT_EQ(after.size(), before.size());
    // A glyph keeps its row while the row count changes, so v shrinks by the ratio: 0.25 in 128
    // rows becomes 0.125 in 256. The comparison can be exact because scaling by a power of two
    // loses no digits.
    const float scale = static_cast<float>(rowsBefore) / static_cast<float>(rowsAfter);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] * scale) << "vertex " << i << " measured in the grown atlas";
    const Engine::GlyphInfo a = face.Glyph('a', 40);
    EXPECT_TRUE(std::ranges::find(after, a.v0) != after.end()) << "the glyph's current place";
}

TEST_F(LabelTest, LineSpacingSpreadsLines) {
    Engine::Label* label = MakeLabel(300, 200, "one\ntwo");
    // Rebuilds before measuring, so the same call serves before and after the spacing changes.
    const auto height = [&] {
        label->Rebuild();
        float top = -1e9f, bottom = 1e9f;
        for (const Engine::UiVertex& v : label->Renderer().Vertices()) {
            top = std::max(top, v.position.y);
            bottom = std::min(bottom, v.position.y);
        }
        return top - bottom;
    };
    const float single = height();
    label->SetLineSpacing(2.0f);
    EXPECT_GT(height(), single + 10.0f);
}

} // namespace
} // namespace UiTests
