// The runtime image: its meshes and its life with the canvas atlas.

#include "UiFrameworkSupport.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/render/Material.h"
#include "Engine/ui/ClipRect.h"
#include "Engine/render/Shader.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/ui/image/PictureSource.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "ExternalShared/ui/image/RuntimeImageGroup.h"
#include "ExternalShared/ui/image/RuntimeImageMesh.h"
#include "ExternalShared/ui/image/RuntimeImageShaders.h"
#include "ExternalShared/ui/image/RuntimeImageSwitcher.h"
#include "ExternalShared/ui/image/RuntimeRawImagePool.h"

#include <cmath>
#include <map>
#include <memory>

namespace UiFrameworkTests {
namespace {

using Vexo::UI::RuntimeImage;
using Vexo::UI::RuntimeImageMesh;

// Tests the mesh builder by measuring its triangles, then the image component by drawing it on a
// canvas with pictures the test controls. The mesh tests call Build directly and compare area,
// extent, uv and vertex count, so they need no host. The component tests register a SolidPicture
// under a GUID, and the picture source finds it there when an image asks. A picture answers at
// once or waits for Finish, which lets a test look at the image before and after arrival. Colours
// are read back from the screen buffer, so a shader applied twice would show as a wrong number.
float Area(const Engine::VertexStream& stream) {
    float area = 0.0f;
    const auto& v = stream.Vertices();
    const auto& idx = stream.Indices();
    // The bound i + 2 keeps the loop from reading past the end, and an empty index list gives area
    // 0.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Engine::Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // Half the cross product of two edges is the triangle's area: (0,0), (50,0), (50,50) gives
        // 50 * 50 * 0.5 = 1250. The absolute value makes winding irrelevant, and overlapping
        // triangles count twice, so a part drawn double shows as too much area.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// An empty stream gives 1e9, far from any expected edge, so a mesh that was not built fails the
// comparison.
float MinX(const Engine::VertexStream& stream) {
    float m = 1e9f;
    for (const auto& v : stream.Vertices()) m = std::min(m, v.position.x);
    return m;
}
// The mirror of MinX: an empty stream gives -1e9.
float MaxX(const Engine::VertexStream& stream) {
    float m = -1e9f;
    for (const auto& v : stream.Vertices()) m = std::max(m, v.position.x);
    return m;
}

// A 100 by 100 picture without borders; the sliced tests use the same two rectangles and fill in
// the third part.
const RuntimeImageMesh::Picture kSquare{{0, 0, 100, 100}, {0, 0, 100, 100}, {}};
// The whole uv square, so a uv value equals the share of the picture: 20 of 100 units is 0.2.
const Engine::Rect kFull{0, 0, 1, 1};
const Engine::Rect kRect{0, 0, 100, 100};

// Builds with the pivot at the lower left corner and the full uv range. On the default rectangle
// the full area is 10000, so a fill amount of 0.3 should cover 3000.
Engine::VertexStream Mesh(const RuntimeImageMesh::Settings& settings,
                          const RuntimeImageMesh::Picture& picture = kSquare, Engine::Rect rect = kRect) {
    Engine::VertexStream stream;
    RuntimeImageMesh::Build(stream, &picture, kFull, rect, {0, 0}, settings);
    return stream;
}

// Each expected area is the fill amount times 10000, whatever the method, direction or origin. The
// vertex count shows how many quads the fill was cut into, at four vertices a quad.
TEST(RuntimeImageMeshTest, FilledShapesCoverTheirShareOfThePicture) {
    struct Case {
        int method;
        float amount;
        bool clockwise;
        int origin;
        // In square units of the 100 by 100 rectangle.
        float area;
        int vertices;
    };
    using M = RuntimeImageMesh;
    // A full turn is built from quarters: 0.25 is one quad, 0.5 is two, and 0.125 is half of one
    // quarter, 2500 / 2 = 1250. A half turn is built from two halves: 0.75 fills one whole and
    // half of the other, 5000 + 2500 = 7500, hence 8 vertices. An amount as small as 0.0005 gives
    // no mesh at all, and an amount of 1 falls back to one plain quad.
    for (const Case& c : {Case{M::Radial360, 0.25f, true, 0, 2500.0f, 4}, Case{M::Radial360, 0.0005f, true, 0, 0.0f, 0},
                          Case{M::Radial360, 1.0f, true, 0, 10000.0f, 4}, Case{M::Radial360, 0.5f, false, 2, 5000.0f, 8},
                          Case{M::Radial360, 0.125f, true, 1, 1250.0f, 4}, Case{M::Radial180, 0.5f, true, 0, 5000.0f, 4},
                          Case{M::Radial180, 0.75f, true, 3, 7500.0f, 8}, Case{M::Radial90, 0.5f, true, 0, 5000.0f, 4},
                          Case{M::Horizontal, 0.3f, true, 0, 3000.0f, 4}, Case{M::Vertical, 0.6f, true, 1, 6000.0f, 4}}) {
        // Fresh settings for each case, so nothing carries over from the one before.
        RuntimeImageMesh::Settings s;
        s.type = M::Filled;
        s.fillMethod = c.method;
        s.fillAmount = c.amount;
        s.fillClockwise = c.clockwise;
        s.fillOrigin = c.origin;
        const Engine::VertexStream stream = Mesh(s);
        // The tolerance of 0.5 is small beside the 10000 of the full area but leaves room for the
        // rounding of the radial cuts.
        EXPECT_NEAR(Area(stream), c.area, 0.5f) << c.method << " " << c.amount << " " << c.origin;
        EXPECT_EQ(stream.VertexCount(), c.vertices) << c.method << " " << c.amount << " " << c.origin;
    }
}

TEST(RuntimeImageMeshTest, AQuarterRadialFillIsExactlyOneCornerQuad) {
    RuntimeImageMesh::Settings s;
    s.type = RuntimeImageMesh::Filled;
    // Method, direction and origin stay at their defaults, and the result is that of the first
    // case above: a full turn, clockwise, from origin 0.
    s.fillAmount = 0.25f;
    const Engine::VertexStream stream = Mesh(s);
    // Clockwise from the bottom: the bottom-left quarter, whole.
    ASSERT_EQ(stream.VertexCount(), 4);
    for (const auto& v : stream.Vertices()) {
        EXPECT_LE(v.position.x, 50.0f + 1e-3f);
        EXPECT_LE(v.position.y, 50.0f + 1e-3f);
    }
    // The bounds above would also pass for a smaller shape; the area of 50 * 50 shows that the
    // quarter is filled completely.
    EXPECT_NEAR(Area(stream), 2500.0f, 1e-2f);
}

TEST(RuntimeImageMeshTest, AHorizontalFillFromTheRightKeepsTheRightPart) {
    RuntimeImageMesh::Settings s;
    s.type = RuntimeImageMesh::Filled;
    s.fillMethod = RuntimeImageMesh::Horizontal;
    s.fillAmount = 0.3f;
    s.fillOrigin = 1;
    // Origin 1 anchors the fill at the right edge, so 0.3 of 100 units leaves 100 - 30 = 70 as the
    // left edge.
    EXPECT_NEAR(MinX(Mesh(s)), 70.0f, 1e-3f);
    // The filled nine-slice from the right agrees: amount 1 shows all, 0.3 the right 30 units.
    const RuntimeImageMesh::Picture framed{{0, 0, 100, 100}, {0, 0, 100, 100}, {20, 20, 20, 20}};
    s.fillSliced = true;
    const Engine::VertexStream sliced = Mesh(s, framed);
    EXPECT_NEAR(MinX(sliced), 70.0f, 1e-3f);
    // The right edge must stay at 100. A fill cut from the wrong side would end at 30.
    EXPECT_NEAR(MaxX(sliced), 100.0f, 1e-3f);
    s.fillAmount = 1.0f;
    EXPECT_NEAR(Area(Mesh(s, framed)), 10000.0f, 0.5f);
}

TEST(RuntimeImageMeshTest, AHalfFilledNineSliceKeepsItsLeftBorderAndTheCentresUv) {
    const RuntimeImageMesh::Picture framed{{0, 0, 100, 100}, {0, 0, 100, 100}, {20, 20, 20, 20}};
    RuntimeImageMesh::Settings s;
    s.type = RuntimeImageMesh::Filled;
    s.fillSliced = true;
    s.fillAmount = 0.5f;
    // The rectangle is twice as wide as the picture, so the borders stay 20 units and the centre
    // stretches from 20 to 180. Half of 200 puts the cut at 100, inside the centre.
    const Engine::VertexStream stream = Mesh(s, framed, {0, 0, 200, 100});
    // Left column: 20 units wide and its uv 0..0.2; the centre is cut at x = 100 with its uv
    // still reaching 0.8.
    EXPECT_NEAR(MaxX(stream), 100.0f, 1e-3f);
    // Cells right of the cut come out empty: the cut edge stays moved for them.
    ASSERT_EQ(stream.VertexCount(), 9 * 4);
    // The cells beyond the cut keep their vertices but have no area, so the sum is that of the
    // visible left half.
    EXPECT_NEAR(Area(stream), 100.0f * 100.0f, 0.5f);
    const auto& v = stream.Vertices();
    EXPECT_FLOAT_EQ(v[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(v[2].position.x, 20.0f);
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.2f);
    // Cells come column by column, three to a column with four vertices each, so 3 * 4 is the
    // start of the middle column and + 2 the corner on its right side. The centre's uv is squeezed
    // into the visible part and not cut along with it.
    EXPECT_FLOAT_EQ(v[3 * 4 + 2].position.x, 100.0f);
    EXPECT_FLOAT_EQ(v[3 * 4 + 2].uv.x, 0.8f);
}

TEST(RuntimeImageMeshTest, BordersLargerThanTheRectangleShrinkInProportion) {
    // The side borders need 60 + 60 = 120 units where 100 are there. The other two need 20 and
    // fit.
    const RuntimeImageMesh::Picture framed{{0, 0, 100, 100}, {0, 0, 100, 100}, {60, 10, 60, 10}};
    RuntimeImageMesh::Settings s;
    s.type = RuntimeImageMesh::Sliced;
    const Engine::VertexStream stream = Mesh(s, framed, {0, 0, 100, 100});
    // The middle column has shrunk to zero width but still counts among the nine cells.
    ASSERT_EQ(stream.VertexCount(), 9 * 4);
    EXPECT_FLOAT_EQ(stream.Vertices()[2].position.x, 50.0f); // 60 of 120 scaled to 100
    s.fillCenter = false;
    // Without the centre one cell of nine is left out, so 32 vertices remain.
    EXPECT_EQ(Mesh(s, framed).VertexCount(), 8 * 4);
    // For this type value Build leaves the stream empty and does not fall back to another shape.
    s.type = 7;
    EXPECT_EQ(Mesh(s, framed).VertexCount(), 0);
}

TEST(RuntimeImageMeshTest, PreserveAspectCentresByThePivot) {
    RuntimeImageMesh::Settings s;
    s.preserveAspect = true;
    Engine::VertexStream stream;
    // Called directly because Mesh fixes the pivot at the corner. The height limits the square to
    // 100 by 100, and the pivot of 0.5 splits the spare 100 units evenly: 50 on the left, so the
    // mesh runs from 50 to 150.
    RuntimeImageMesh::Build(stream, &kSquare, kFull, {0, 0, 200, 100}, {0.5f, 0.5f}, s);
    EXPECT_FLOAT_EQ(MinX(stream), 50.0f);
    EXPECT_FLOAT_EQ(MaxX(stream), 150.0f);
}

// A picture of one colour, answered at once or when the test says.
class SolidPicture : public Vexo::IAtlasPicture {
public:
    SolidPicture(std::string key, int size, Engine::Color32 color, bool atOnce)
        : key_(std::move(key)), size_(size), color_(color), atOnce_(atOnce) {}
    const std::string& Key() const override { return key_; }
    // Answers before any texture exists. This is what lets an image report its preferred size
    // while the picture is still on its way.
    bool TextureRect(Engine::Rect& out) const override {
        out = {0.0f, 0.0f, static_cast<float>(size_), static_cast<float>(size_)};
        return true;
    }
    // With atOnce_ the loader is called back inside the request itself. Otherwise it is kept, and
    // shared ownership holds it until Finish.
    void LoadTextureAsync(std::shared_ptr<Vexo::AtlasNodeAsyncLoader> loader) const override {
        if (atOnce_) {
            loader->OnVexoAsyncRequestFinished(Texture());
        } else {
            pending.push_back(std::move(loader));
        }
    }
    void Finish() const {
        // The list is moved out before the callbacks run, so a loader that leads to a new request
        // adds to an empty list and not to the one being walked. The clear is there because a
        // moved-from vector has no guaranteed content.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& loader : waiting) loader->OnVexoAsyncRequestFinished(Texture());
    }
    // Makes the texture on first use and then hands out the same one. The reference does not own
    // it: if the texture is destroyed, the next call makes a new one.
    Engine::Texture* Texture() const {
        if (!texture_) {
            texture_ = Engine::Texture::Create(size_, size_, key_);
            texture_->Fill(color_);
        }
        return texture_.Get();
    }
    // Mutable because the request method of the interface is const yet has to store the loader.
    mutable std::vector<std::shared_ptr<Vexo::AtlasNodeAsyncLoader>> pending;

private:
    std::string key_;
    int size_;
    Engine::Color32 color_;
    bool atOnce_;
    mutable Engine::Ref<Engine::Texture> texture_;
};

class RuntimeImageTest : public UiFrameworkTest {
protected:
    void SetUp() override {
        UiFrameworkTest::SetUp();
        // The map is read at each request, so a test may register pictures after set-up. A GUID
        // that is not in it gives a null picture, which is the missing-picture case.
        Vexo::UI::PictureSource::SetMaker([this](const Vexo::VexoBundleObject& object) -> Vexo::AtlasPicture {
            auto found = pictures.find(object.GUID());
            return found == pictures.end() ? nullptr : found->second;
        });
        canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
    }
    void TearDown() override { UiFrameworkTest::TearDown(); }
    // Registers a 32 by 32 picture. Registering the same GUID again replaces the earlier entry for
    // later requests.
    std::shared_ptr<SolidPicture> Picture(const std::string& guid, bool atOnce = true,
                                          Engine::Color32 color = {200, 40, 40, 255}) {
        auto picture = std::make_shared<SolidPicture>(guid + "_21300000", 32, color, atOnce);
        pictures[guid] = picture;
        return picture;
    }
    // Takes a GUID that need not be registered. The box is 64 units square at 100, 100, so its
    // middle is 100 + 32 = 132 on both axes, the point that Middle reads.
    RuntimeImage* Image(const std::string& guid) {
        RuntimeImage* image = Box(canvas->GetTransform(), 100, 100, 64, 64)->Owner().AddComponent<RuntimeImage>();
        image->textureObj(Vexo::VexoBundleObject(guid));
        return image;
    }
    // The screen pixel at the middle of an image made by `Image`.
    Engine::Color32 Middle() { return host->Draw().ScreenBuffer().GetPixel32(132, 132); }
    // Shares ownership with the test, so a picture stays available to the source even if the test
    // drops what Picture returned.
    std::map<std::string, std::shared_ptr<SolidPicture>> pictures;
    Engine::Surface* canvas = nullptr;
};

TEST_F(RuntimeImageTest, ANewPictureFadesInFromTheRequestAndAKnownOneShowsAtOnce) {
    auto picture = Picture("a1", false);
    RuntimeImage* first = Image("a1");
    // The request is made but the picture does not answer, so the image has to stay invisible: no
    // vertices and alpha 0.
    Frame();
    EXPECT_FALSE(first->HasPicture());
    EXPECT_FLOAT_EQ(first->internalAlpha(), 0.0f);
    EXPECT_TRUE(first->Renderer().Vertices().empty());
    picture->Finish();
    Frame();
    EXPECT_TRUE(first->HasPicture());
    EXPECT_EQ(first->Renderer().Vertices().size(), 4u);
    // Enough frames for the fade to end, whether it is counted from the request or from the
    // arrival.
    Frames(12);
    EXPECT_FLOAT_EQ(first->internalAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(first->Renderer().Alpha(), 1.0f);
    // The same picture for a second image is already in the canvas's atlas.
    RuntimeImage* second = Image("a1");
    Frame();
    EXPECT_TRUE(second->HasPicture());
    // Already full after one frame. A picture known to the atlas skips the fade.
    EXPECT_FLOAT_EQ(second->internalAlpha(), 1.0f);
    // Both images point to one atlas texture, not to two copies.
    EXPECT_EQ(second->MainTexture(), first->MainTexture());
    // Off and on again: asked again, answered at once.
    second->SetEnabled(false);
    // Disabling gives the picture up at once, before any frame runs.
    EXPECT_FALSE(second->HasPicture());
    second->SetEnabled(true);
    Frame();
    EXPECT_TRUE(second->HasPicture());
    EXPECT_FLOAT_EQ(second->internalAlpha(), 1.0f);
}

TEST_F(RuntimeImageTest, TheSamePictureChangesNothingAndAnotherDrawsOnlyOnceItArrives) {
    Picture("a1");
    auto slow = Picture("b2", false);
    RuntimeImage* image = Image("a1");
    Frame();
    ASSERT_TRUE(image->HasPicture());
    image->textureObj(Vexo::VexoBundleObject("a1"));
    // Setting an equal reference must not mark the image for a rebuild, or code that assigns the
    // picture every frame would rebuild it every frame.
    EXPECT_FALSE(image->IsDirty());
    image->textureObj(Vexo::VexoBundleObject("b2"));
    Frame();
    // The old picture goes as soon as another is wanted. It is not kept as a placeholder while b2
    // loads.
    EXPECT_FALSE(image->HasPicture());
    EXPECT_TRUE(image->Renderer().Vertices().empty());
    slow->Finish();
    Frame();
    EXPECT_TRUE(image->HasPicture());
}

TEST_F(RuntimeImageTest, AMissingPictureDrawsNothingAtFullAlpha) {
    RuntimeImage* image = Image("nothing");
    Frame();
    EXPECT_FALSE(image->HasPicture());
    // There is nothing to fade in, so alpha does not stay at 0 waiting for an arrival; the empty
    // vertex list is what keeps the image unseen.
    EXPECT_FLOAT_EQ(image->internalAlpha(), 1.0f);
    EXPECT_TRUE(image->Renderer().Vertices().empty());
}

TEST_F(RuntimeImageTest, FillSettingsAreCheckedAndAFillMethodChangeStartsAtOriginZero) {
    Picture("a1");
    RuntimeImage* image = Image("a1");
    image->type(RuntimeImageMesh::Filled);
    image->fillOrigin(3);
    // Origin 3 means something for a radial fill but not for a horizontal one, so a change of
    // method goes back to 0.
    image->fillMethod(RuntimeImageMesh::Horizontal);
    EXPECT_EQ(image->fillOrigin(), 0);
    image->fillOrigin(3);
    // Here the origin is set after the method, so no method change resets it; ValidateFillSettings
    // has to bring the unfitting 3 back to 0.
    image->ValidateFillSettings();
    EXPECT_EQ(image->fillOrigin(), 0);
    // Amounts are held to a top of 1, so 1.7 becomes a full fill.
    image->fillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(RuntimeImageTest, CrossFadesAndTheExternalAlphaMultiply) {
    Picture("a1");
    RuntimeImage* image = Image("a1");
    Frames(12);
    image->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(image->Renderer().Alpha(), 0.5f);
    // A duration of 0 applies the colour at once, without a frame. The alphas multiply to 0.5 *
    // 0.5 = 0.25, and the target's green of 0 reaches the renderer too.
    image->CrossFadeColor({1, 0, 0, 0.5f}, 0.0f, true, true, true);
    EXPECT_FLOAT_EQ(image->Renderer().Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(image->Renderer().GetColor().g, 0.0f);
    // From red to blue, both at full strength. The checks wait for 20 frames, after the 0.2 s have
    // passed.
    image->CrossFadeColorHSB({0, 0, 1, 0.5f}, 0.2f, true, false, true);
    Frames(20);
    EXPECT_NEAR(image->crossFadeColor().b, 1.0f, 1e-3f);
    EXPECT_NEAR(image->crossFadeColor().r, 0.0f, 1e-3f);
    // With the last flag off just the alpha follows the target: it rises from 0.5 to 1, while the
    // blue of the earlier fade stays although the target is green.
    image->CrossFadeColorThroughWhite({0, 1, 0, 1}, 0.2f, true, true, false);
    Frames(20);
    EXPECT_FLOAT_EQ(image->crossFadeColor().a, 1.0f);
    EXPECT_NEAR(image->crossFadeColor().b, 1.0f, 1e-3f);
}

// Custom shaders that change one channel, so a second pass through one shows in the pixel.
Engine::Color32 HalveRed(const Engine::PassContext&, const Engine::PixelInput& pixel) {
    Engine::Color32 c = pixel.texel;
    // Integer halving: 200 becomes 100 after one pass and would be 50 after two.
    c.r = static_cast<uint8_t>(c.r / 2);
    return c;
}
Engine::Color32 InvertRed(const Engine::PassContext&, const Engine::PixelInput& pixel) {
    Engine::Color32 c = pixel.texel;
    // 200 becomes 55 after one pass, and a second pass would bring back 200.
    c.r = static_cast<uint8_t>(255 - c.r);
    return c;
}

// Registers a shader with one pass under the name and makes a material from it. The shader has to
// be registered first because Create finds it by that name.
Engine::Material* CustomMaterial(const char* name, Engine::PixelProgram program) {
    Engine::Shader::Register(name, {{program}});
    Engine::Material* material = Engine::Material::Create(name);
    material->SetName(name);
    return material;
}

TEST_F(RuntimeImageTest, AnAtlasImagesCustomMaterialIsAppliedOnceWhetherBakedOrDrawnWith) {
    for (const bool useCustomMaterial : {false, true}) {
        SCOPED_TRACE(testing::Message() << "custom material " << useCustomMaterial);
        Picture("a1", true, {200, 40, 40, 255});
        RuntimeImage* image = Image("a1");
        // Off, the shader is baked into the atlas picture; on, the image draws with it. The pixel
        // must come out the same both ways.
        image->UseCustomMaterial(useCustomMaterial);
        Engine::Material* halve = CustomMaterial("Tests/HalveRed", &HalveRed);
        image->material(halve);
        // Baked into the atlas picture, the image itself draws with a default material.
        EXPECT_EQ(image->material() == halve, useCustomMaterial);
        Frames(12);
        ASSERT_TRUE(image->HasPicture());
        EXPECT_EQ(image->Renderer().GetMaterial(), image->material());
        // Red 200 halved once. Baking the shader in and also drawing with it would give 50.
        EXPECT_EQ(Middle(), (Engine::Color32{100, 40, 40, 255}));
        // Both passes draw at the same place, so the first image has to be gone before the second
        // is measured. The frame after this carries out the destruction.
        Engine::Destroy(&image->Owner());
        Frame();
    }
}

TEST_F(RuntimeImageTest, AMaterialChangeAsksTheAtlasAgainThroughTheNewMaterial) {
    Picture("a1", true, {200, 40, 40, 255});
    RuntimeImage* image = Image("a1");
    image->material(CustomMaterial("Tests/HalveRed", &HalveRed));
    Frames(12);
    ASSERT_EQ(Middle(), (Engine::Color32{100, 40, 40, 255}));
    image->material(CustomMaterial("Tests/InvertRed", &InvertRed));
    // The baked picture belongs to the old material, so it is dropped at once and the image waits
    // for a new one.
    EXPECT_FALSE(image->HasPicture());
    EXPECT_TRUE(image->IsDirty());
    Frames(12);
    ASSERT_TRUE(image->HasPicture());
    // 255 - 200 = 55 shows that the new material was applied to the source picture. Starting from
    // the halved one would give 255 - 100 = 155.
    EXPECT_EQ(Middle(), (Engine::Color32{55, 40, 40, 255}));
}

TEST_F(RuntimeImageTest, TheDefaultMaterialIsTheMaskedOneForFilledStencilledOrClippedImages) {
    Picture("a1");
    RuntimeImage* image = Image("a1");
    const std::string fast = Vexo::UI::RuntimeImageShaders::PremultipliedFast;
    const std::string masked = Vexo::UI::RuntimeImageShaders::Premultiplied;
    EXPECT_EQ(image->material()->Name(), fast);
    image->type(RuntimeImageMesh::Filled);
    EXPECT_EQ(image->material()->Name(), masked);
    // Back to the simple type first, so that the clip rectangle alone has to bring the masked
    // material.
    image->type(RuntimeImageMesh::Simple);
    image->SetClipRect({0, 0, 10, 10}, true);
    EXPECT_EQ(image->material()->Name(), masked);
    image->SetClipRect({0, 0, 10, 10}, false);
    // The image's own clip is off again, so the masked material now depends on a clip component on
    // an object above it.
    canvas->Owner().AddComponent<Engine::ClipRect>();
    EXPECT_EQ(image->material()->Name(), masked);
}

TEST_F(RuntimeImageTest, ThePreferredSizeIsTheSpritesBeforeThePictureArrives) {
    auto slow = Picture("a1", false);
    RuntimeImage* image = Image("a1");
    Frame();
    ASSERT_FALSE(image->HasPicture());
    // The 32 comes from the picture's rectangle; no texture has been delivered yet.
    EXPECT_FLOAT_EQ(image->PreferredSize(0), 32.0f);
    EXPECT_FLOAT_EQ(image->PreferredSize(1), 32.0f);
    slow->Finish();
    Frame();
    EXPECT_FLOAT_EQ(image->PreferredSize(0), 32.0f);
    // A missing picture has no size to report, and 0 takes no room in a layout.
    EXPECT_FLOAT_EQ(Image("nothing")->PreferredSize(0), 0.0f);
}

TEST_F(RuntimeImageTest, ASwitcherShowsItsOnAndOffPictures) {
    Picture("on", true, {40, 200, 40, 255});
    Picture("off", true, {200, 40, 40, 255});
    RuntimeImage* image = Image("off");
    auto* switcher = image->Owner().AddComponent<Vexo::UI::RuntimeImageSwitcher>();
    switcher->OnSprite = Vexo::VexoBundleObject("on");
    switcher->OffSprite = Vexo::VexoBundleObject("off");
    // The switcher finds the image on its own object without being given it.
    EXPECT_EQ(switcher->Graphic(), image);
    switcher->IsOn(true);
    EXPECT_TRUE(switcher->IsOn());
    // The reference changes at once; the pixel is read later, when the new picture has arrived and
    // faded in.
    EXPECT_EQ(image->textureObj(), switcher->OnSprite);
    Frames(12);
    EXPECT_EQ(Middle(), (Engine::Color32{40, 200, 40, 255}));
    switcher->IsOn(false);
    Frames(12);
    EXPECT_EQ(Middle(), (Engine::Color32{200, 40, 40, 255}));
}

TEST_F(RuntimeImageTest, AnImageGroupSwitchesOnTheFirstCountSwitchersUpToItsCapacity) {
    Picture("on");
    Picture("off");
    Engine::SceneObject* row = &Box(canvas->GetTransform(), 0, 0, 300, 50, "Row")->Owner();
    // The template sits inside the row that carries the group, with both pictures already set on
    // it.
    RuntimeImage* first = Box(row->GetTransform(), 0, 0, 50, 50, "Star")->Owner().AddComponent<RuntimeImage>();
    auto* prefab = first->Owner().AddComponent<Vexo::UI::RuntimeImageSwitcher>();
    prefab->OnSprite = Vexo::VexoBundleObject("on");
    prefab->OffSprite = Vexo::VexoBundleObject("off");
    auto* group = row->AddComponent<Vexo::UI::RuntimeImageGroup>();
    group->Prefab = prefab;
    group->Count(2);
    group->Capacity(3);
    struct Case {
        int count;
        std::vector<bool> on;
    };
    // A count of 2 switches on the first two, 5 stops at the capacity of 3, and -1 switches none
    // on. The number of elements stays 3 throughout.
    for (const Case& c : {Case{2, {true, true, false}}, Case{5, {true, true, true}}, Case{-1, {false, false, false}}}) {
        SCOPED_TRACE(c.count);
        group->Count(c.count);
        ASSERT_EQ(group->AllElements().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            Vexo::UI::RuntimeImageSwitcher* switcher = group->Item(static_cast<int>(i));
            EXPECT_EQ(switcher->IsOn(), c.on[i]);
            // The state must reach the image itself, not just the flag of the switcher.
            EXPECT_EQ(switcher->Graphic()->textureObj().GUID(), c.on[i] ? "on" : "off");
        }
    }
}

TEST_F(RuntimeImageTest, ARawImagePoolHandsOutImagesAndTakesThemBack) {
    Picture("a1");
    Engine::SceneObject* row = &Box(canvas->GetTransform(), 0, 0, 300, 50, "Row")->Owner();
    auto* prefab = Box(row->GetTransform(), 0, 0, 50, 50, "Raw")->Owner().AddComponent<Vexo::UI::RuntimeRawImage>();
    prefab->textureObj(Vexo::VexoBundleObject("a1"));
    auto* pool = row->AddComponent<Vexo::UI::RuntimeRawImagePool>();
    pool->Prefab = prefab;
    pool->Capacity(3);
    ASSERT_EQ(pool->AllElements().size(), 3u);
    std::vector<Vexo::UI::RuntimeRawImage*> handed;
    for (int i = 0; i < 3; ++i) handed.push_back(pool->next());
    // The template is used as the first element, so a capacity of 3 needs two clones.
    EXPECT_EQ(handed[0], prefab);
    EXPECT_NE(handed[1], handed[2]);
    // Three images were handed out, so the fourth request wraps round to the first. A caller that
    // asks for more than the capacity gets an image already in use.
    EXPECT_EQ(pool->next(), handed[0]);
    for (Vexo::UI::RuntimeRawImage* image : handed) {
        EXPECT_TRUE(image->Owner().ActiveInTree());
        // A clone is a runtime image with the template's picture.
        EXPECT_EQ(image->textureObj().GUID(), "a1");
    }
    Frame();
    // Checked on a clone, which has to load its picture by itself and not just carry the
    // reference.
    EXPECT_TRUE(handed[2]->HasPicture());
    // Taken back: hidden and kept, and handed out again as the same objects.
    pool->Capacity(1);
    // Shrinking takes from the end, so the template stays visible.
    EXPECT_TRUE(handed[0]->Owner().ActiveInTree());
    EXPECT_FALSE(handed[1]->Owner().ActiveInTree());
    EXPECT_FALSE(handed[2]->Owner().ActiveInTree());
    pool->Capacity(3);
    EXPECT_EQ(pool->Item(1), handed[1]);
    EXPECT_EQ(pool->Item(2), handed[2]);
    EXPECT_TRUE(handed[2]->Owner().ActiveInTree());
}

} // namespace
} // namespace UiFrameworkTests
