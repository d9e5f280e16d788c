// Font faces of other atlas sizes: the same glyph texels at any size, and a small atlas that
// fills starting again.
#include "Engine/ui/FontFace.h"
#include "Engine/UiTestSupport.h"
#include "Engine/render/Texture.h"
#include "support/CapturedLog.h"

#include <algorithm>

namespace UiTests {
namespace {

using FontFaceTest = UiTest;

// The glyph's coverage, row by row from its bottom, read at its place in the face's atlas.
std::vector<std::uint8_t> Coverage(Engine::FontFace& face, const Engine::GlyphInfo& glyph) {
    const Engine::Texture& atlas = *face.Atlas();
    const int left = static_cast<int>(glyph.u0 * static_cast<float>(atlas.Width()));
    const int bottom = static_cast<int>(glyph.v0 * static_cast<float>(atlas.Height()));
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < static_cast<int>(glyph.height); ++y)
        for (int x = 0; x < static_cast<int>(glyph.width); ++x)
            texels.push_back(atlas.GetPixel32(left + x, bottom + y).a);
    return texels;
}

TEST_F(FontFaceTest, ASmallerAtlasHoldsTheSameGlyphs) {
    Engine::FontFace large = Engine::FontFace::LoadDefault();
    Engine::FontFace small = Engine::FontFace::LoadDefault(128);
    ASSERT_TRUE(small.Valid());
    for (const uint32_t codepoint : {U'A', U'g', U'%', U'\u00e9'}) {
        // Drawn into the large face after others, so the two places differ.
        large.Glyph(U'W', 40);
        const Engine::GlyphInfo in = large.Glyph(codepoint, 24);
        const Engine::GlyphInfo out = small.Glyph(codepoint, 24);
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.width, in.width);
        EXPECT_EQ(out.height, in.height);
        EXPECT_EQ(out.xOffset, in.xOffset);
        EXPECT_EQ(out.yOffset, in.yOffset);
        EXPECT_EQ(out.advance, in.advance);
        EXPECT_EQ(Coverage(small, out), Coverage(large, in)) << "glyph " << codepoint;
    }
    EXPECT_EQ(small.Atlas()->Width(), 128);
    EXPECT_EQ(large.Atlas()->Width(), Engine::FontFace::DefaultAtlasSize);
}

TEST_F(FontFaceTest, AFullSmallAtlasStartsAgainAndStillDrawsTheGlyph) {
    TestSupport::CapturedLog log;
    Engine::FontFace face = Engine::FontFace::LoadDefault(64);
    Engine::GlyphInfo last;
    uint32_t codepoint = U'A';
    for (; codepoint <= U'Z' && face.AtlasPages() == 0; ++codepoint)
        last = face.Glyph(codepoint, 30);
    ASSERT_EQ(face.AtlasPages(), 1) << "twenty-six 30-pixel letters do not fit into 64 x 64";
    EXPECT_TRUE(last.valid);
    EXPECT_GT(last.width, 0.0f);
    EXPECT_EQ(Coverage(face, last), Coverage(face, face.Glyph(codepoint - 1, 30)))
        << "the glyph drawn after the restart is the one kept";
    const auto& lines = Engine::Log::Captured();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const Engine::LogEntry& entry) {
        return entry.message == "the font atlas is full and starts again";
    }));
    // A glyph larger than the whole atlas is refused.
    EXPECT_FALSE(face.Glyph(U'M', 200).valid);
}

} // namespace
} // namespace UiTests
