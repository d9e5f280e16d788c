// The bundle builder: its description, the manifest entry it makes per file, what it refuses,
// and the bundle the build made from the game's pictures.

#include "Engine/render/ImageCodec.h"
#include "Engine/resources/AssetPack.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/media/VexoBundleManifest.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "tools/bundle/BundleBuilder.h"
#include "tools/pictures/PictureList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>


using Tools::BundleBuilder;
using Tools::BundleDescription;

namespace {

// Builds the first 24 bytes of a PNG: the signature, the IHDR length and tag, then width and
// height with the high byte first, as PNG stores them. A width of 100 becomes 0, 0, 0, 100.
// Nothing follows the height, so this is enough for code that reads the size but not for decoding
// an image.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return bytes;
}

BundleDescription Parsed(const std::string& text) {
    BundleDescription description;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void. After a failed parse the test goes on with whatever the description holds.
    EXPECT_TRUE(description.Parse(text, error)) << error;
    return description;
}

// A file that cannot be opened gives an empty string rather than an error, so callers notice only
// through what they do with the text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(BundleDescriptionTest, LaterNarrowerLinesOverrideEarlierOnes) {
    const BundleDescription description = Parsed(R"(
        bundle internal   # the one bundle
        Pictures/            ppu=100 pivot=0.5,0.5
        Pictures/UI/         labels=ui,menu
        Pictures/UI/Panel.png border=4,5,6,7 pivot=0,1
    )");
    EXPECT_EQ(description.Name(), "internal");
    // All three lines match Panel.png and are merged key by key, not replaced as a whole. The
    // pivot and border come from its own line, while the labels set by the UI folder line stay,
    // because the exact line does not mention them.
    const Tools::BundleSettings panel = description.SettingsFor("Pictures/UI/Panel.png");
    EXPECT_EQ(panel.pivot, (Engine::Vector2{0, 1}));
    EXPECT_EQ(panel.border, (Engine::Vector4{4, 5, 6, 7}));
    EXPECT_EQ(panel.labels, (std::vector<std::string>{"ui", "menu"}));
    // Star.png matches the two folder lines only. It keeps the pivot of the outer one and has no
    // border, as the border belongs to Panel.png alone.
    const Tools::BundleSettings star = description.SettingsFor("Pictures/UI/Star.png");
    EXPECT_EQ(star.pivot, (Engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(star.border, (Engine::Vector4{}));
    // A folder line covers only what lies under it; an exact line only its own path.
    EXPECT_TRUE(description.SettingsFor("Pictures/UIx/Star.png").labels.empty());
    EXPECT_EQ(description.SettingsFor("Pictures/UI/Panel.png.bak").border, (Engine::Vector4{}));
}

TEST(BundleDescriptionTest, UnreadableLinesAreNamed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"bundle", "line 1: bundle needs a name"},
        {"\nPictures/ pivot", "line 2: expected key=value"},
        {"Pictures/ pivot=1", "cannot read \"pivot=1\""},
        {"Pictures/ ppu=0", "cannot read \"ppu=0\""},
        {"Pictures/ border=1,2,3", "cannot read \"border=1,2,3\""},
        {"Pictures/ shade=3", "cannot read \"shade=3\""},
        {"Pictures/ pivot=1,x", "cannot read"},
    };
    for (const auto& test : cases) {
        BundleDescription description;
        std::string error;
        EXPECT_FALSE(description.Parse(test.text, error)) << test.text;
        // The expected text may stand anywhere in the error, so a row can leave out the line
        // number or, like the last one, the quoted setting.
        EXPECT_NE(error.find(test.error), std::string::npos) << test.text << " -> " << error;
    }
}

TEST(BundleBuilderTest, PictureEntryCarriesItsSpriteGeometry) {
    const BundleBuilder builder(Parsed("Pictures/ pivot=0.25,0 ppu=50 border=2,3,4,5 labels=a"));
    std::string error;
    // The 24-byte header is all this entry is made from, so the sprite geometry below depends on
    // the size in the header and on the settings, not on pixels.
    const auto entry = builder.EntryFor({"Pictures/A.png", PngHeader(100, 40)}, error);
    ASSERT_TRUE(entry) << error;
    EXPECT_EQ(entry->GUID, Vexo::BundleGuid::FromSourcePath("Pictures/A.png"));
    EXPECT_EQ(entry->FileID, Vexo::VexoBundleObject::DefaultFileID);
    EXPECT_NE(entry->FileID, 0);
    EXPECT_EQ(entry->Path, "Pictures/A.png");
    EXPECT_EQ(entry->ObjectType, Vexo::VexoBundleObjectType::FastTexture);
    EXPECT_EQ(entry->LoadType, Vexo::VexoBundleLoadType::Assetbundle);
    // Fatal, because the next line dereferences the optional labels.
    ASSERT_TRUE(entry->Labels);
    EXPECT_EQ(*entry->Labels, (std::vector<std::optional<std::string>>{"a"}));
    const Vexo::VexoBundleManifestSpriteEntry& sprite = *entry->Sprite;
    EXPECT_EQ(sprite.rect, (Engine::Rect{0, 0, 100, 40}));
    EXPECT_EQ(sprite.textureRect, sprite.rect) << "stored whole, never trimmed";
    // The description gives the pivot as a fraction of the picture, the entry holds it in pixels:
    // 0.25 * 100 = 25 across and 0 * 40 = 0 up.
    EXPECT_EQ(sprite.pivot, (Engine::Vector2{25, 0}));
    EXPECT_EQ(sprite.pixelsPerUnit, 50);
    EXPECT_EQ(sprite.border, (Engine::Vector4{2, 3, 4, 5}));
    // The quad's corners in units around the pivot, and its two triangles.
    ASSERT_TRUE(sprite.vertices && sprite.triangles);
    // Each corner is (pixel - pivot) / ppu. The left edge is (0 - 25) / 50 = -0.5, the right edge
    // (100 - 25) / 50 = 1.5 and the top 40 / 50 = 0.8. The order is bottom left, top left, top
    // right, bottom right, and the triangle indices below rely on it.
    EXPECT_EQ(*sprite.vertices,
              (std::vector<Engine::Vector3>{{-0.5f, 0, 0}, {-0.5f, 0.8f, 0}, {1.5f, 0.8f, 0}, {1.5f, 0, 0}}));
    // Both triangles share the diagonal from corner 0 to corner 2 and run the same way round, so
    // they face the same side.
    EXPECT_EQ(*sprite.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST(BundleBuilderTest, SoundEntryIsAudioWithoutSprite) {
    const BundleBuilder builder(Parsed(""));
    std::string error;
    const auto entry = builder.EntryFor({"Sounds/jump.wav", {'R', 'I', 'F', 'F'}}, error);
    ASSERT_TRUE(entry) << error;
    EXPECT_EQ(entry->ObjectType, Vexo::VexoBundleObjectType::Audio);
    // A sound has no geometry, so the optional sprite stays empty. Code that walks entries of
    // mixed kinds has to test it before use.
    EXPECT_FALSE(entry->Sprite);
}

TEST(BundleBuilderTest, RefusesWhatItCannotHold) {
    // The border rows show which components add up: x and z take from the width, y and w from the
    // height. In both rows 6 + 6 = 12 pixels are asked of a side of 10. Neither border is too
    // large on one side alone, so it is the sum that has to be compared.
    const struct {
        const char* name;
        BundleBuilder::Source source;
        const char* description;
        const char* error;
    } cases[] = {
        {"not a png", {"Pictures/A.png", {'G', 'I', 'F'}}, "", "is not a picture or sound"},
        {"zero width", {"Pictures/A.png", PngHeader(0, 4)}, "", "is not a picture or sound"},
        {"border wider than the picture", {"Pictures/A.png", PngHeader(10, 10)}, "Pictures/ border=6,0,6,0", "does not fit"},
        {"border taller than the picture", {"Pictures/A.png", PngHeader(10, 10)}, "Pictures/ border=0,6,0,6", "does not fit"},
        {"the manifest's own name", {"manifest", PngHeader(1, 1)}, "", "is not a picture or sound"},
    };
    for (const auto& test : cases) {
        std::string error;
        // Goes through Build rather than EntryFor, so this also covers how a refused source ends
        // the whole bundle: the result is an empty byte list and the reason is in the error text.
        const auto bytes = BundleBuilder(Parsed(test.description)).Build({test.source}, error);
        EXPECT_TRUE(bytes.empty()) << test.name;
        EXPECT_NE(error.find(test.error), std::string::npos) << test.name << " -> " << error;
    }
}

TEST(BundleGuidTest, StableSpreadAndSlashBlind) {
    const std::string guid = Vexo::BundleGuid::FromSourcePath("Pictures/Forms/Fish.png");
    // The GUID is 32 lowercase hexadecimal digits. Both kinds of slash lead to the same one, but
    // letter case counts, so renaming Fish.png to Fish.PNG gives the picture a new GUID.
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(guid, Vexo::BundleGuid::FromSourcePath("Pictures\\Forms\\Fish.png"));
    EXPECT_NE(guid, Vexo::BundleGuid::FromSourcePath("Pictures/Forms/Fish.PNG"));
    EXPECT_NE(Vexo::BundleGuid::FromSourcePath("a"), Vexo::BundleGuid::FromSourcePath("b"));
}

// The bundle the build made: every picture of the picture list is in it, under its GUID, at
// the size it was drawn, and the nine-slice pictures really stretch.
TEST(ShippedBundleTest, HoldsEveryPictureAtItsSize) {
    // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
    const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const char* source = std::getenv("QUABB_SOURCE_DIR");
    // The picture list is found through this variable, so without it there is nothing to compare
    // the bundle with. The test is skipped before the null pointer could be turned into a path.
    if (source == nullptr) GTEST_SKIP() << "run through ctest";
    std::string error;
    const auto pack = Engine::AssetPack::Open((build / "StreamingAssets/internal_bundle").string(), error);
    ASSERT_TRUE(pack) << error;
    ByteSerializer::ResetForTests();
    const auto manifest = ByteSerializer::Deserialize<Vexo::VexoBundleManifest>(pack->MainAsset());
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->FillDictionary(), 0);

    std::vector<Pictures::PicturePlan> plans;
    ASSERT_TRUE(Pictures::ParsePictureList(ReadText(std::filesystem::path(source) / "Assets/Pictures/pictures.txt"), plans, error))
        << error;
    // The loop below checks only what the list names. This lower bound keeps a short or empty list
    // from passing with little or nothing checked.
    ASSERT_GE(plans.size(), 70u);
    std::set<std::string> guids;
    for (const Pictures::PicturePlan& plan : plans) {
        SCOPED_TRACE(plan.path);
        const std::string guid = Vexo::BundleGuid::FromSourcePath(plan.path);
        // Inserting a GUID that is already in the set returns false, so two listed paths that
        // share a GUID fail here.
        EXPECT_TRUE(guids.insert(guid).second);
        // The lookup takes the GUID worked out from the listed path together with the default file
        // ID, the same pair that a built entry carries.
        const auto entry = manifest->Find(guid, Vexo::VexoBundleObject::DefaultFileID);
        ASSERT_TRUE(entry && entry->Sprite);
        EXPECT_EQ(entry->Sprite->rect, (Engine::Rect{0, 0, static_cast<float>(plan.width), static_cast<float>(plan.height)}));
        // The manifest entry leads to the picture's bytes in the pack by its path, so a manifest
        // and pack that disagree show up when these bytes are decoded.
        const auto bytes = pack->Find(entry->Path);
        Engine::DecodedImage image;
        // Fatal, because the size and pixel pointer taken below mean nothing unless the decoding
        // worked.
        ASSERT_TRUE(Engine::DecodeImage(bytes, image, error)) << error;
        const int w = image.width, h = image.height;
        const std::uint8_t* pixels = image.rgba.data();
        EXPECT_EQ(w, plan.width);
        EXPECT_EQ(h, plan.height);
        // A nine-slice picture stretches cleanly: across the middle columns every row keeps one
        // colour, and down the middle rows every column changes only gradually.
        const Engine::Vector4 border = entry->Sprite->border;
        // Only pictures with a left or right border are examined; one with borders just at the top
        // or bottom skips both measurements.
        if (border.x + border.z > 0) {
            // The middle columns run from left up to but not including right. With a width of 20
            // and borders of 4 and 6, right is 14 and the middle is columns 4 to 13.
            const int left = static_cast<int>(border.x), right = w - static_cast<int>(border.z);
            // Image rows count from the top down, while the border's y is its bottom part and w
            // its top part. So w gives the first middle row, and y is taken off the height.
            const int bottom = static_cast<int>(border.y), top = static_cast<int>(border.w);
            // Four bytes per pixel, with rows following each other without padding.
            const auto at = [&](int x, int y, int c) { return static_cast<int>(pixels[(y * w + x) * 4 + c]); };
            int across = 0, down = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = left + 1; x < right; ++x) {
                    // Compared with the first middle column, not with the neighbour, so a slow
                    // drift adds up and is caught at the far side.
                    for (int c = 0; c < 4; ++c) across = std::max(across, std::abs(at(x, y, c) - at(left, y, c)));
                }
            }
            for (int x = 0; x < w; ++x) {
                // Starts one row below the first middle row, so that the comparison with the row
                // above never reaches into the top border.
                for (int y = top + 1; y < h - bottom; ++y) {
                    // Compared with the row directly above, so a long gradient passes as long as
                    // each single step is small. The largest step over all columns and the four
                    // channels is kept.
                    for (int c = 0; c < 4; ++c) down = std::max(down, std::abs(at(x, y, c) - at(x, y - 1, c)));
                }
            }
            // The limits are in steps of a 0 to 255 channel: at most 2 away from the first middle
            // column across, and at most 3 between neighbouring rows down.
            EXPECT_LE(across, 2);
            EXPECT_LE(down, 3);
        }
    }
}
