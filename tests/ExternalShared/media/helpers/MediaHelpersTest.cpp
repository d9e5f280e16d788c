// The media layer's small helpers: the mesh builder, trimming and scaling pictures, frustum
// arithmetic, colour helpers and the colour record.

#include "Engine/HostTestSupport.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Mesh.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/media/CameraExtension.h"
#include "ExternalShared/media/ColorExtension.h"
#include "ExternalShared/media/ImageHelper.h"
#include "ExternalShared/media/VertexHelper.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Vexo::Helpers::VertexHelper;

// Tests that create meshes, textures or scene objects run on this fixture; plain value tests
// further down use TEST without it.
class MediaHelpersTest : public HostTests::HostTest {};

// A quad of four vertices with uvs and two triangles.
void AddQuad(VertexHelper& helper, float x) {
    // Triangle indices count from the vertices already present, so a second quad writes 4, 5, 6
    // and 4, 6, 7.
    const int base = helper.currentVertCount();
    helper.AddVertFast({x, 0, 0}, {0, 0});
    helper.AddVertFast({x + 1, 0, 0}, {1, 0});
    helper.AddVertFast({x + 1, 1, 0}, {1, 1});
    helper.AddVertFast({x, 1, 0}, {0, 1});
    helper.AddTriangle(base, base + 1, base + 2);
    helper.AddTriangle(base, base + 2, base + 3);
}

// The buffers can be longer than the counted part, and FillMesh must go by the count.
TEST_F(MediaHelpersTest, FillMeshGivesExactlyTheCountedVerticesNotTheCapacity) {
    VertexHelper helper;
    for (int i = 0; i < 5; ++i)
        helper.AddVertFast({static_cast<float>(i), 0, 0}, {0, 0});
    // SoftClear resets the counts but keeps the buffers, so the five vertices leave room for eight
    // while the quad then fills four.
    helper.SoftClear();
    AddQuad(helper, 0);
    ASSERT_EQ(helper.m_Positions->Buffer.Length(), 8);
    Engine::Mesh* mesh = Engine::Mesh::Create();
    helper.FillMesh(*mesh);
    EXPECT_EQ(mesh->VertexCount(), 4u);
    EXPECT_EQ(mesh->UVs().size(), 4u);
    EXPECT_EQ(mesh->Triangles(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // The quad spans 0 to 1, hence 0.5. If the old fifth vertex at x = 4 were still included, the
    // extent along x would be 2.
    EXPECT_EQ(mesh->GetBounds().extents, Vector3(0.5f, 0.5f, 0));
}

// Copied indices are raised by the vertex count before the merge: 0, 1, 2, 0, 2, 3 become 6, 7, 8,
// 6, 8, 9. The two loose vertices have no triangles, so the first six index places are the
// helper's own and the copied ones start at place 6.
TEST_F(MediaHelpersTest, CombineMovesTheOtherIndicesPastThisHelpersVertices) {
    VertexHelper six;
    AddQuad(six, 0);
    six.AddVertFast({5, 0, 0}, {0, 0});
    six.AddVertFast({6, 0, 0}, {0, 0});
    VertexHelper four;
    AddQuad(four, 10);
    six.Combine(four);
    ASSERT_EQ(six.currentVertCount(), 10);
    EXPECT_EQ(six.currentUvCount(), 10);
    const std::vector<int> tail(six.m_Indicies->Buffer.Data() + 6, six.m_Indicies->Buffer.Data() + 12);
    EXPECT_EQ(tail, (std::vector<int>{6, 7, 8, 6, 8, 9}));
    EXPECT_EQ((*six.m_Positions)[6], Vector3(10, 0, 0));
}

TEST_F(MediaHelpersTest, SetUVsCountsTheArraySoCombineNeverReadsPastIt) {
    VertexHelper other;
    AddQuad(other, 0);
    // This replaces four uvs by two while four positions stay, so the counts disagree. Combine has
    // to notice that before it writes anything, as the unchanged counts below show.
    other.SetUVs(Vexo::Array<Vector2>{Vector2{0, 0}, Vector2{1, 1}});
    EXPECT_EQ(other.currentUvCount(), 2);
    VertexHelper target;
    AddQuad(target, 5);
    EXPECT_THROW(target.Combine(other), Vexo::ArgumentError);
    EXPECT_EQ(target.currentVertCount(), 4) << "a refused combine changes nothing";
    EXPECT_EQ(target.currentIndexCount(), 6);
}

TEST_F(MediaHelpersTest, OffsetTranslateAndLoadFromMesh) {
    VertexHelper helper;
    AddQuad(helper, 0);
    // The third vertex starts at (1, 1, 0), so the offset takes it to (2, 3, 3).
    helper.Offset({1, 2, 3});
    EXPECT_EQ((*helper.m_Positions)[2], Vector3(2, 3, 3));
    // Despite its name, Translate applies the whole matrix, scale first and then the move: x is 2
    // * 2 + 10 = 14, y and z are 3 * 2 = 6.
    helper.Translate(Engine::Matrix4x4::Compose({10, 0, 0}, Engine::Quaternion::Identity(), {2, 2, 2}));
    EXPECT_EQ((*helper.m_Positions)[2], Vector3(14, 6, 6));

    Engine::Mesh* mesh = Engine::Mesh::Create();
    helper.FillMesh(*mesh);
    VertexHelper loaded;
    loaded.LoadFromMesh(*mesh);
    EXPECT_EQ(loaded.currentVertCount(), 4);
    EXPECT_EQ(loaded.currentUvCount(), 4);
    EXPECT_EQ(loaded.currentIndexCount(), 6);
    EXPECT_EQ((*loaded.m_Uv0S)[2], Vector2(1, 1));
    // Dispose gives up the lists themselves, so the counts and uvs have to be read before it.
    loaded.Dispose();
    EXPECT_EQ(loaded.m_Positions, nullptr);
}

TEST_F(MediaHelpersTest, ARefilledBuilderAndMeshAllocateNothing) {
    VertexHelper helper;
    Engine::Mesh* mesh = Engine::Mesh::Create();
    // The first fill grows the buffers and the mesh before counting starts. Later frames of the
    // same size then reuse that room, which works because SoftClear keeps it.
    for (int i = 0; i < 8; ++i)
        AddQuad(helper, static_cast<float>(i));
    helper.FillMesh(*mesh);
    TestSupport::AllocationScope scope;
    for (int frame = 0; frame < 3; ++frame) {
        helper.SoftClear();
        for (int i = 0; i < 8; ++i)
            AddQuad(helper, static_cast<float>(i));
        helper.FillMesh(*mesh);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

// The callers rely on a new texture starting with alpha 0. The name is checked too: a trimmed copy
// must carry it on.
Engine::Texture* Transparent(int w, int h) {
    Engine::Texture* texture = Engine::Texture::Create(w, h, "pic");
    return texture;
}

TEST_F(MediaHelpersTest, TrimmingKeepsTheBoxOfVisiblePixels) {
    Engine::Texture* opaque = Transparent(10, 10);
    opaque->Fill({9, 8, 7, 255});
    Engine::Texture* same = Vexo::Helpers::ImageHelper::CreateTrimmed(*opaque);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->Width(), 10);
    EXPECT_EQ(same->Height(), 10);
    EXPECT_EQ(same->Pixels32(), opaque->Pixels32());
    EXPECT_EQ(same->Name(), "pic");

    Engine::Texture* dot = Transparent(10, 10);
    // An alpha of 4 is enough to count as visible, and below an alpha of 1 is too.
    dot->SetPixel32(3, 7, {1, 2, 3, 4});
    Engine::Texture* one = Vexo::Helpers::ImageHelper::CreateTrimmed(*dot);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Width(), 1);
    EXPECT_EQ(one->Height(), 1);
    EXPECT_EQ(one->GetPixel32(0, 0), (Engine::Color32{1, 2, 3, 4}));

    // The box runs from x 2 to 6 and y 1 to 4, both ends included, giving 5 x 4 pixels. The second
    // pixel moves to (6 - 2, 4 - 1) = (4, 3), and a corner that neither pixel touches stays
    // transparent.
    Engine::Texture* corners = Transparent(10, 10);
    corners->SetPixel32(2, 1, {255, 0, 0, 255});
    corners->SetPixel32(6, 4, {0, 255, 0, 1});
    Engine::Texture* box = Vexo::Helpers::ImageHelper::CreateTrimmed(*corners);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Width(), 5);
    EXPECT_EQ(box->Height(), 4);
    EXPECT_EQ(box->GetPixel32(0, 0), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(box->GetPixel32(4, 3), (Engine::Color32{0, 255, 0, 1}));
    EXPECT_EQ(box->GetPixel32(4, 0).a, 0);
}

// With no visible pixel there is no box, so the result is null rather than an empty texture, and
// callers have to check for it.
TEST_F(MediaHelpersTest, TrimmingAFullyTransparentPictureGivesNone) {
    EXPECT_EQ(Vexo::Helpers::ImageHelper::CreateTrimmed(*Transparent(6, 3)), nullptr);
}

// The longer side becomes the scale and the other keeps the proportion, cut to a whole number: 3 *
// 100 / 7 = 42.86 gives 42. An empty 0 x 0 picture gives the scale as its width and 0 as its
// height.
TEST(ImageHelperTest, ScaledSizeFitsTheLongerSide) {
    struct Case {
        int w, h, scale, ew, eh;
    } cases[] = {{100, 50, 64, 64, 32},
                 {50, 100, 64, 32, 64},
                 {30, 30, 10, 10, 10},
                 {3, 7, 100, 42, 100},
                 {0, 0, 5, 5, 0}};
    for (const Case& c : cases) {
        const auto size = Vexo::Helpers::ImageHelper::GetScaledSize(c.w, c.h, c.scale);
        EXPECT_EQ(size[0], c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(size[1], c.eh) << c.w << "x" << c.h;
    }
}

// The tangent is that of half the view angle, and height = 2 * distance * tangent: at 90 degrees
// the tangent is 1, so distance 10 gives 20. The other calls turn the same formula around, with
// GetFieldOfView taking distance before height.
TEST_F(MediaHelpersTest, FrustumArithmetic) {
    EXPECT_NEAR(CameraExtension::GetCurrentTangent(90.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(CameraExtension::GetFrustumHeight(10.0f, 90.0f), 20.0f, 1e-5f);
    EXPECT_FLOAT_EQ(CameraExtension::GetFrustumHeightWithTangent(10.0f, 0.5f), 10.0f);
    EXPECT_NEAR(CameraExtension::GetDistanceFromFrustumHeight(20.0f, 90.0f), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(CameraExtension::GetDistanceFromFrustumHeightWithTangent(10.0f, 0.5f), 10.0f);
    EXPECT_NEAR(CameraExtension::GetFieldOfView(10.0f, 20.0f), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(CameraExtension::GetFrustumWidthFromHeight(9.0f, 16.0f / 9.0f), 16.0f);
    // Height from distance and back again.
    EXPECT_NEAR(
        CameraExtension::GetDistanceFromFrustumHeight(CameraExtension::GetFrustumHeight(7.0f, 60.0f), 60.0f),
        7.0f, 1e-5f);

    // This has to run before the camera below is made main, because the call without an argument
    // reads the main camera's angle.
    EXPECT_EQ(CameraExtension::GetCurrentTangent(), 0.0f) << "no main camera";
    Engine::Camera* camera = Engine::SceneObject::Create("cam")->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetMain(true);
    EXPECT_NEAR(CameraExtension::GetCurrentTangent(), std::tan(30.0 * 3.14159265358979 / 180.0), 1e-6);
}

// The colour goes into the serializer's shared write state, so writing has to be started first and
// the bytes collected afterwards.
std::vector<std::uint8_t> WrittenColor(Color c) {
    ByteSerializer::InitializeWrite();
    ColorExtension::ToBSArray(c);
    return ByteSerializer::ToArray();
}

// Reading begins with the given colour and replaces just the channels found in the record, so the
// start value matters.
Color ReadColor(Color start, const std::vector<std::uint8_t>& bytes) {
    ByteSerializer::InitializeRead();
    return ColorExtension::FromBSArray(start, ByteSerializer::Data(bytes));
}

TEST(ColorRecordTest, ZeroChannelsAreLeftOutAndBlackReadsBackFromZero) {
    ByteSerializer::ResetForTests();
    const auto halfGreen = WrittenColor({0, 0.5f, 0, 1});
    // Field 2 (key 0x15) and field 4 (key 0x25), four bytes each.
    ASSERT_EQ(halfGreen.size(), 10u);
    // A key is the field number times 8 plus 5, the mark for a four-byte value: 2 * 8 + 5 = 0x15
    // and 4 * 8 + 5 = 0x25. The second key sits at byte 5, after one key byte and four value
    // bytes.
    EXPECT_EQ(halfGreen[0], 0x15);
    EXPECT_EQ(halfGreen[5], 0x25);
    EXPECT_EQ(ReadColor({}, halfGreen), Color(0, 0.5f, 0, 1));

    const Color black{0, 0, 0, 1};
    const auto bytes = WrittenColor(black);
    EXPECT_EQ(ReadColor({0, 0, 0, 0}, bytes), black) << "a reader starting from zero reads black back";
    // Black's record holds nothing but alpha, so red, green and blue keep the 1 they had in white.
    EXPECT_EQ(ReadColor(Color::White(), bytes), Color::White())
        << "the record leaves zero channels to the reader";
    ByteSerializer::ResetForTests();
}

// Channels are limited to 0 to 1, scaled by 255 and rounded: 0.5 gives 127.5, so 128 or 80, and
// 0.2 gives 51 or 33. Values of 2 and -1 end as FF and 00, NaN as 00, and alpha is left out.
TEST(ColorExtensionTest, HexIsTwoDigitsPerChannelAndFullChannelsAreFF) {
    struct Case {
        Color color;
        const char* hex;
    } cases[] = {{{1, 1, 1, 1}, "FFFFFF"},
                 {{0, 0, 0, 0}, "000000"},
                 {{1, 0.5f, 0, 1}, "FF8000"},
                 {{2, -1, 0.2f, 1}, "FF0033"},
                 {{NAN, 0, 0, 1}, "000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(ColorExtension::ToHex(c.color), c.hex);
}

TEST(ColorExtensionTest, LerpThroughWhiteRunsWithoutAJump) {
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    EXPECT_EQ(ColorExtension::LerpThroughWhite(red, blue, 0.0f), red);
    EXPECT_EQ(ColorExtension::LerpThroughWhite(red, blue, 0.5f), Color::White());
    EXPECT_EQ(ColorExtension::LerpThroughWhite(red, blue, 1.0f), blue);
    const Color before = ColorExtension::LerpThroughWhite(red, blue, 0.499f);
    const Color after = ColorExtension::LerpThroughWhite(red, blue, 0.501f);
    EXPECT_NEAR(before.g, after.g, 0.01f);
    EXPECT_NEAR(ColorExtension::LerpThroughWhite(red, blue, 0.75f).r, 0.5f, 1e-6f) << "halfway to b at 0.75";
}

TEST(ColorExtensionTest, ChannelHelpers) {
    const Color c{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(ColorExtension::SetGreen(c, 1), Color(0.1f, 1, 0.3f, 0.4f));
    EXPECT_EQ(ColorExtension::SetAlpha(c, 0), Color(0.1f, 0.2f, 0.3f, 0));
    EXPECT_EQ(ColorExtension::AddRed(c, 1), Color(1.1f, 0.2f, 0.3f, 0.4f)) << "no clamping";
    EXPECT_EQ(ColorExtension::SetAlpha32({1, 2, 3, 4}, 200), (Engine::Color32{1, 2, 3, 200}));
    EXPECT_TRUE(ColorExtension::IsSameAs(c, c));
    // The comparison is strict enough that a millionth more blue makes two colours differ.
    EXPECT_FALSE(ColorExtension::IsSameAs(c, ColorExtension::AddBlue(c, 1e-6f)));
    // The arguments are alpha, red, green and blue. 51 / 255 = 0.2, and 300 is held at 1.
    EXPECT_EQ(ColorExtension::FromArgb(255, 0, 51, 300), Color(0, 0.2f, 1, 1))
        << "channels over 255, 0 are fine";
}

TEST_F(MediaHelpersTest, RandomColoursAndFilledImages) {
    for (int i = 0; i < 20; ++i) {
        const Color c = ColorExtension::Random();
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
        const Color d = ColorExtension::RandomWithAlpha();
        EXPECT_TRUE(d.a >= 0 && d.a <= 1);
    }
    Engine::Texture* image = ColorExtension::CreateImage({1, 0, 0, 1}, 3, 2);
    EXPECT_EQ(image->Width(), 3);
    // (2, 1) is the last pixel of a 3 x 2 image, so the fill must have reached the end. The single
    // upload shows that the pixels are sent once, after filling.
    EXPECT_EQ(image->GetPixel32(2, 1), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(image->UploadCount(), 1);
}

} // namespace
