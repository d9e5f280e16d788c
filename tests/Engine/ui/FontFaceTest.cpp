// Font faces of other atlas sizes: the same glyph texels at any size, an atlas that grows keeping
// its glyphs in place, a small atlas that fills starting again, and files that are no font.
#include "Engine/ui/FontFace.h"
#include "Engine/UiTestSupport.h"
#include "Engine/render/Texture.h"
#include "support/CapturedLog.h"
#include "support/CountingAllocator.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace UiTests {
namespace {

using FontFaceTest = UiTest;

// The glyph's coverage, row by row from its bottom, read at its place in the face's atlas.
std::vector<std::uint8_t> Coverage(Engine::FontFace& face, const Engine::GlyphInfo& glyph) {
    const Engine::Texture& atlas = *face.Atlas();
    // The glyph's u and v are fractions of the atlas, so its present size turns them back into
    // texels. The info has to be as fresh as the atlas: a v0 taken at 128 rows points twice as
    // high once there are 256.
    const int left = static_cast<int>(glyph.u0 * static_cast<float>(atlas.Width()));
    const int bottom = static_cast<int>(glyph.v0 * static_cast<float>(atlas.Height()));
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < static_cast<int>(glyph.height); ++y)
        for (int x = 0; x < static_cast<int>(glyph.width); ++x)
            texels.push_back(atlas.GetPixel32(left + x, bottom + y).a);
    return texels;
}

// Compares whole messages among the captured entries, so a longer message that merely contains the
// text does not count.
bool Logged(const std::string& message) {
    return std::ranges::any_of(Engine::Log::Captured(),
                               [&](const Engine::LogEntry& entry) { return entry.message == message; });
}

// The atlas size may decide where a glyph lies but not how it is drawn, so metrics and texels have
// to be equal without any tolerance.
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
        // Texels are compared instead of u and v, which depend on the glyph's place and on the
        // size of the atlas.
        EXPECT_EQ(Coverage(small, out), Coverage(large, in)) << "glyph " << codepoint;
    }
    EXPECT_EQ(small.Atlas()->Width(), 128);
    EXPECT_EQ(large.Atlas()->Width(), Engine::FontFace::DefaultAtlasSize);
}

TEST_F(FontFaceTest, AFullSmallAtlasStartsAgainAndStillDrawsTheGlyph) {
    // Opened before the face is used, so that the restart message falls inside the capture.
    TestSupport::CapturedLog log;
    Engine::FontFace face = Engine::FontFace::LoadDefault(64);
    Engine::GlyphInfo last;
    // Declared outside the loop because it is needed afterwards. The increment runs before the
    // page count is looked at again: if K brings the restart, the loop ends on L, and codepoint -
    // 1 is K, the letter held in last.
    uint32_t codepoint = U'A';
    for (; codepoint <= U'Z' && face.AtlasPages() == 0; ++codepoint)
        last = face.Glyph(codepoint, 30);
    ASSERT_EQ(face.AtlasPages(), 1) << "twenty-six 30-pixel letters do not fit into 64 x 64";
    EXPECT_TRUE(last.valid);
    EXPECT_GT(last.width, 0.0f);
    EXPECT_EQ(Coverage(face, last), Coverage(face, face.Glyph(codepoint - 1, 30)))
        << "the glyph drawn after the restart is the one kept";
    EXPECT_TRUE(Logged("the font atlas is full and starts again"));
    // A glyph larger than the whole atlas is refused.
    EXPECT_FALSE(face.Glyph(U'M', 200).valid);
}

// Each letter's place is noted as it is drawn and compared once the growing is over. It is noted
// as a row, since growth changes v: row 32 is v 0.25 in 128 rows and 0.125 in 256.
TEST_F(FontFaceTest, TheAtlasDoublesItsRowsAsTheyFillAndKeepsEveryGlyphInPlace) {
    Engine::FontFace face = Engine::FontFace::LoadDefault();
    struct Drawn {
        uint32_t codepoint;
        Engine::GlyphInfo glyph;
        float bottomRow;
        std::vector<std::uint8_t> coverage;
    };
    std::vector<Drawn> drawn;
    std::vector<int> heights;
    // The counter belongs to the class and not to one face, so faces of other tests may have added
    // to it; the difference from here on is what counts.
    const int growths = Engine::FontFace::AtlasGrowths();
    // One small glyph makes sure there is an atlas, still at its first height, before its address
    // and rows are noted.
    face.Glyph(U'.', 10);
    // Held through all the growth below, which works only while the face enlarges this texture
    // instead of replacing it.
    const Engine::Texture* atlas = face.Atlas();
    ASSERT_NE(atlas, nullptr);
    heights.push_back(atlas->Height());
    // Twenty-six 90-pixel letters take two rows of the width: more than the first rows hold.
    for (uint32_t codepoint = U'A'; codepoint <= U'Z'; ++codepoint) {
        const Engine::GlyphInfo glyph = face.Glyph(codepoint, 90);
        // A height is added when it differs from the last one, so the list holds the first height
        // and one entry for each growth. A letter that doubled the rows twice would leave a gap
        // that the check for doubling finds.
        if (atlas->Height() != heights.back()) heights.push_back(atlas->Height());
        drawn.push_back(
            {codepoint, glyph, glyph.v0 * static_cast<float>(atlas->Height()), Coverage(face, glyph)});
    }
    ASSERT_EQ(face.Atlas(), atlas) << "the same texture, grown";
    EXPECT_EQ(atlas->Width(), Engine::FontFace::DefaultAtlasSize);
    EXPECT_EQ(heights.front(), Engine::FontFace::FirstAtlasRows);
    // Three heights mean two growths or more, so the first letters have been carried over more
    // than once.
    ASSERT_GE(heights.size(), 3u);
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_EQ(heights[i], 2 * heights[i - 1]) << "rows double";
    EXPECT_EQ(Engine::FontFace::AtlasGrowths(), growths + static_cast<int>(heights.size()) - 1);
    EXPECT_EQ(face.AtlasPages(), 0) << "growing is no restart";
    for (const Drawn& d : drawn) {
        // Looked up again because the v0 and v1 kept in d were measured in the height of that
        // moment. The glyph's height is in texels and holds at any atlas size.
        const Engine::GlyphInfo now = face.Glyph(d.codepoint, 90);
        const float rows = static_cast<float>(atlas->Height());
        EXPECT_EQ(now.v0 * rows, d.bottomRow) << "glyph " << d.codepoint << " stays where it was drawn";
        EXPECT_EQ(now.v1 * rows, d.bottomRow + d.glyph.height);
        EXPECT_EQ(now.u0, d.glyph.u0);
        EXPECT_LT(now.v1 * rows, rows) << "the clear row above the glyph is inside the texture";
        EXPECT_EQ(Coverage(face, now), d.coverage) << "glyph " << d.codepoint;
    }
}

// A failed load still gives a face that can be asked for glyphs; it answers with invalid ones. An
// empty file is reported like a folder, as not readable, while wrong bytes get a message of their
// own without the path.
TEST_F(FontFaceTest, AMissingEmptyOrFolderPathGivesAFaceWithoutGlyphs) {
    TestSupport::TempFolder folder("quabb-font");
    const std::string empty = folder / "empty.ttf";
    std::ofstream(empty).close();
    const std::string garbage = folder / "garbage.ttf";
    std::ofstream(garbage) << "no font at all";
    struct Case {
        std::string path, message;
    } cases[] = {{folder / "missing.ttf", "font not found: " + (folder / "missing.ttf")},
                 {folder.Path(), "font not readable: " + folder.Path()},
                 {empty, "font not readable: " + empty},
                 {garbage, "the font's bytes are not a TrueType font"}};
    for (const Case& c : cases) {
        // Opened before the face is made, so that what the load logs is captured.
        TestSupport::CapturedLog log;
        Engine::FontFace face = Engine::FontFace::FromFile(c.path);
        EXPECT_FALSE(face.Valid()) << c.path;
        EXPECT_FALSE(face.Glyph(U'A', 20).valid) << c.path;
        EXPECT_TRUE(Logged(c.message)) << c.message;
    }
}

// The interface and the screen sketches each keep a face of the same file: one copy of its bytes
// serves both, and it goes with the last face, so a face made after that reads the file again.
TEST_F(FontFaceTest, FacesOfOneFileShareItsBytesUntilTheLastGoes) {
    TestSupport::TempFolder folder("quabb-font-share");
    const std::string path = folder / "face.ttf";
    // A copy under a path of its own, so that no face made elsewhere already holds the bytes of
    // this file.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path);
    const std::size_t fileBytes = std::filesystem::file_size(path);
    // Returns the bytes allocated while the face is made. The optional lets the test end each
    // face's life at a chosen moment.
    const auto bytesToMake = [&](std::optional<Engine::FontFace>& face, int atlasSize) {
        TestSupport::AllocationScope scope;
        face.emplace(Engine::FontFace::FromFile(path, atlasSize));
        return scope.Bytes();
    };
    std::optional<Engine::FontFace> first, second;
    EXPECT_GE(bytesToMake(first, 256), fileBytes);
    // A quarter of the file leaves room for the face's own state but not for a second copy of the
    // bytes.
    EXPECT_LT(bytesToMake(second, 128), fileBytes / 4);
    ASSERT_TRUE(second->Valid());
    EXPECT_EQ(Coverage(*second, second->Glyph(U'g', 24)), Coverage(*first, first->Glyph(U'g', 24)));
    first.reset();
    // This face has not drawn Q before, so the shape has to come from the font's bytes and not
    // from a glyph already in the atlas.
    EXPECT_TRUE(second->Glyph(U'Q', 24).valid) << "the bytes stay while a face reads them";
    second.reset();
    std::optional<Engine::FontFace> third;
    // With both earlier faces gone nothing keeps the bytes, so at least the file's size is
    // allocated again.
    EXPECT_GE(bytesToMake(third, 128), fileBytes);
    EXPECT_TRUE(third->Valid());
}

} // namespace
} // namespace UiTests
