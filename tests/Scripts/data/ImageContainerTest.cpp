// The forms' and stars' bundle pictures: the image container's and gradient's records, the
// icon of each form, and the container the build ships, whose pictures are all in the bundle.

#include "support/GameFixture.h"

#include "ExternalShared/media/AssetBundles.h"
#include "ExternalShared/media/VexoBundle.h"
#include "Scripts/effects/GradientColor.h"
#include "Scripts/data/ImageContainer.h"

namespace GameTests {

namespace {

using Quabb::GradientColor;
using Quabb::ImageContainer;
using Quabb::PlayerForms;
using Reference = std::shared_ptr<Vexo::VexoBundleObject>;

Reference Picture(const std::string& guid) { return std::make_shared<Vexo::VexoBundleObject>(guid); }

// The order is that of the record's field numbers: FormFish stands fourth and is field 4, StarOff
// twelfth and field 12. Filled() numbers its GUIDs from it and the shipped-container test walks
// it, so a picture not listed here goes unchecked.
std::vector<Reference ImageContainer::*> Fields() {
    return {&ImageContainer::FormHumanoid, &ImageContainer::FormBalloon,      &ImageContainer::FormSpiked,
            &ImageContainer::FormFish,     &ImageContainer::FormSkate,        &ImageContainer::FormSpider,
            &ImageContainer::FormMole,     &ImageContainer::FormBulletproof,  &ImageContainer::FormGas,
            &ImageContainer::FormLightningRod, &ImageContainer::StarOn,       &ImageContainer::StarOff};
}

ImageContainer Filled() {
    ImageContainer container;
    int n = 0;
    // The counter is raised before use, so the GUIDs run from g1 to g12 and each equals its
    // picture's field number. Two swapped fields would show up as a wrong GUID.
    for (auto field : Fields()) container.*field = Picture("g" + std::to_string(++n));
    return container;
}

// Field numbers of the keys at the top level of a record.
std::vector<int> TopFields(const std::vector<std::uint8_t>& bytes) {
    std::vector<int> fields;
    // Steps over whole fields: one key byte, one length byte, then the payload. This holds only
    // for length-delimited fields with numbers below 16 and payloads under 128 bytes. Key 0x0A
    // gives 0x0A >> 3 = 1.
    for (std::size_t at = 0; at < bytes.size();) {
        fields.push_back(bytes[at] >> 3);
        at += 2 + bytes[at + 1];
    }
    return fields;
}

} // namespace

class ImageContainerTest : public GameFixture {};

TEST_F(ImageContainerTest, GradientWritesBothColoursAlwaysAndNotItsName) {
    GradientColor gradient;
    gradient.Name = "Label";
    gradient.StartColor = {1, 0, 0, 1};
    gradient.EndColor = {0, 0, 0, 0};
    const std::vector<std::uint8_t> bytes = ByteSerializer::SerializeReturn(gradient);
    // 0x0A opens field 1 with 10 bytes: 0x0D and 0x25 are the keys of floats 1 and 4, red and
    // alpha, each followed by 1.0f in little-endian order. Green and blue are zero and absent. The
    // all-zero end colour still gets its key 0x12 with length 0.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x0A, 0x0A, 0x0D, 0x00, 0x00, 0x80, 0x3F, 0x25, 0x00, 0x00, 0x80, 0x3F,
                                                0x12, 0x00}));
    const auto back = ByteSerializer::Deserialize<GradientColor>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->EndColor, (Engine::Color{0, 0, 0, 0}));
    EXPECT_FALSE(back->Name);
}

// Zero channels are not stored, so a black read into a white gradient must still come back black.
TEST_F(ImageContainerTest, BlackReadIntoAWhiteGradientStaysBlack) {
    GradientColor black;
    black.StartColor = {0, 0, 0, 1};
    black.EndColor = {0, 0, 0, 1};
    const std::vector<std::uint8_t> bytes = ByteSerializer::SerializeReturn(black);
    const auto into = GradientColor::CreateNew();
    EXPECT_EQ(into->Name, "New Color");
    ByteSerializer::InitializeRead();
    // This fills an object that already has colours, unlike Deserialize, which returns a new one.
    // A reader that only overwrote the channels it found would set alpha and leave red, green and
    // blue at the old white.
    Quabb::GradientColorExtension::FromBSArray(into, bytes);
    EXPECT_EQ(into->StartColor, (Engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(into->EndColor, (Engine::Color{0, 0, 0, 1}));
}

TEST_F(ImageContainerTest, MissingReferenceIsLeftOutAndLeavesTheReadIntoFieldAlone) {
    ImageContainer written = Filled();
    written.FormFish = nullptr;
    const std::vector<std::uint8_t> bytes = ByteSerializer::SerializeReturn(written);
    EXPECT_EQ(TopFields(bytes), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Two fields are set beforehand to tell the cases apart: field 4 is absent from the bytes, so
    // its old picture must survive, while field 12 is present and must overwrite.
    auto existing = std::make_shared<ImageContainer>();
    existing->FormFish = Picture("kept");
    existing->StarOff = Picture("replaced");
    ByteSerializer::InitializeRead();
    Quabb::ImageContainerExtension::FromBSArray(existing, bytes);
    ASSERT_TRUE(existing->FormFish);
    EXPECT_EQ(existing->FormFish->GUID(), "kept");
    ASSERT_TRUE(existing->StarOff);
    EXPECT_EQ(existing->StarOff->GUID(), "g12");
    EXPECT_EQ(existing->StarOff->FileID(), Vexo::VexoBundleObject::DefaultFileID);
}

TEST_F(ImageContainerTest, EachFormHasItsIconAndAnyOtherValueTheHumanoids) {
    const ImageContainer container = Filled();
    // Form values 1 to 10 match the GUID numbers from Filled(). Value 11 is the telling one: g11
    // is StarOn, so a lookup by position that ran past the last form would return a star.
    const struct {
        int form;
        const char* guid;
    } cases[] = {{0, "g1"}, {1, "g1"}, {2, "g2"}, {4, "g4"}, {9, "g9"}, {10, "g10"}, {11, "g1"}, {-3, "g1"}, {42, "g1"}};
    for (const auto& test : cases) {
        const Reference icon = container.FormImage(static_cast<PlayerForms>(test.form));
        ASSERT_TRUE(icon) << test.form;
        EXPECT_EQ(icon->GUID(), test.guid) << test.form;
    }
}

TEST_F(ImageContainerTest, ShippedContainerNamesPicturesOfTheShippedBundle) {
    const std::shared_ptr<ImageContainer> shipped = ImageContainer::Instance();
    ASSERT_TRUE(shipped);
    // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    // Must come before the first Manifest() call, which looks the picture up in the bundle.
    Engine::Paths::SetStreamingAssetsPath((build / "StreamingAssets").string());
    for (auto field : Fields()) {
        const Reference& picture = (*shipped).*field;
        ASSERT_TRUE(picture);
        const auto entry = picture->Manifest();
        ASSERT_TRUE(entry) << picture->ToString();
        EXPECT_EQ(entry->ObjectType, Vexo::VexoBundleObjectType::FastTexture);
    }
    EXPECT_EQ(ImageContainer::GetPlayerFormImage(PlayerForms::Balloon)->Manifest()->Path, "Pictures/Forms/Balloon.png");
    EXPECT_EQ(ImageContainer::GetPlayerFormImage(PlayerForms::None)->Manifest()->Path, "Pictures/Forms/Humanoid.png");
    // Checked last so that it covers the lookups above, including the two made through
    // GetPlayerFormImage.
    EXPECT_FALSE(Engine::Log::Contains("Key not found"));
}

} // namespace GameTests
