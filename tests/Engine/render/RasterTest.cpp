/*
 * Checks the renderer by drawing tiny pictures and comparing the resulting pixels with exact
 * expected bytes. Scene tests set up a camera, place sprites or meshes, call host->Step to render
 * a frame and then read the screen or the camera's target; the camera setup makes one world unit
 * one pixel, with y counted upwards. Other tests skip the camera and the step: they call DrawFull
 * or Sample directly, or check what textures and meshes do with bad input. The fixture's host is
 * shared by the helpers within a test, so objects must be configured before the step that draws
 * them.
 */
#include "Engine/RenderTestSupport.h"
#include "Engine/render/Material.h"
#include "Engine/render/Mesh.h"
#include "Engine/render/MeshDrawer.h"
#include "Engine/render/Shader.h"

#include <vector>

namespace {

using Engine::Color32;
using RenderTests::Describe;

class RasterTest : public RenderTests::RenderTest {};

TEST_F(RasterTest, ATexturedQuadShowsEachTexelOverItsPixels) {
    MakeCamera(8, 8);
    // Four texels, two by two screen pixels each.
    Engine::Texture* texture = Engine::Texture::Create(2, 2);
    // Smooth filtering would mix neighbouring texels at the pixel centres, and the exact colours
    // expected below would not hold.
    texture->SetFilter(Engine::Sampling::Nearest);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    texture->SetPixel32(0, 0, red);
    texture->SetPixel32(1, 0, green);
    texture->SetPixel32(0, 1, blue);
    texture->SetPixel32(1, 1, white);
    Rectangle(texture, 2.0f, 2.0f, 4.0f, 4.0f);
    host->Step(0.25f);

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            Color32 expected = kBlack;
            if (x >= 2 && x < 6 && y >= 2 && y < 6) {
                // Texture rows run upwards like the screen's, so row 1 is the top half. Pixel (4,
                // 3) is right but not top and takes texel (1, 0), green.
                const bool right = x >= 4, top = y >= 4;
                expected = top ? (right ? white : blue) : (right ? green : red);
            }
            EXPECT_EQ(ScreenPixel(x, y), expected)
                << "pixel " << x << ", " << y << " is " << Describe(ScreenPixel(x, y));
        }
    }
}

TEST_F(RasterTest, HalfTransparentColourBlendsOverWhatIsThere) {
    MakeCamera(4, 4, Engine::Color::Red());
    Engine::SpriteDrawer* sprite = Rectangle(Solid({255, 255, 255, 255}), 0.0f, 0.0f, 4.0f, 4.0f);
    // The alpha is written as 128/255 so that it stands for exactly byte 128. White over red then
    // leaves red at 255 and lifts green and blue from 0 to 128; a second blend would take them to
    // about 192.
    sprite->SetColor({1.0f, 1.0f, 1.0f, 128.0f / 255.0f});
    host->Step(0.25f);
    // Every pixel once, the quad's diagonal included: a pixel blended twice would be lighter.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ScreenPixel(x, y), (Color32{255, 128, 128, 255}))
                << x << ", " << y << ": " << Describe(ScreenPixel(x, y));
}

TEST_F(RasterTest, DrawLayerThenOrderThenCreationDecidesWhatIsOnTop) {
    // The first sprite is red and the second green, so firstOnTop says which colour the overlapped
    // pixel must have.
    struct Case {
        const char* what;
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        bool firstOnTop;
    };
    // The keys are compared in turn: layer, then order, then creation. "Front" at order -10 still
    // covers "Default" at order 10, because order counts only within one layer.
    const Case cases[] = {
        {"equal: the later one", "Default", 0, "Default", 0, false},
        {"higher order", "Default", 5, "Default", 1, true},
        {"lower order", "Default", -1, "Default", 0, false},
        {"later layer beats order", "Front", -10, "Default", 10, true},
        {"earlier layer loses", "Default", 10, "Front", -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning the new host directly would construct it while the old one still exists;
        // resetting first keeps the two from overlapping.
        host.reset();
        host = std::make_unique<Engine::Host>();
        // The layer belongs to the new host, so it is added again for each case, before a sprite
        // names it. Being added after "Default" is what ranks it above.
        host->Draw().Layers().Add("Front");
        MakeCamera(2, 2);
        Engine::SpriteDrawer* first = Rectangle(Solid({255, 0, 0, 255}), 0.0f, 0.0f, 2.0f, 2.0f, "First");
        Engine::SpriteDrawer* second = Rectangle(Solid({0, 255, 0, 255}), 0.0f, 0.0f, 2.0f, 2.0f, "Second");
        first->SetDrawLayerName(c.firstLayer);
        first->SetSortingOrder(c.firstOrder);
        second->SetDrawLayerName(c.secondLayer);
        second->SetSortingOrder(c.secondOrder);
        host->Step(0.25f);
        EXPECT_EQ(ScreenPixel(1, 1), c.firstOnTop ? (Color32{255, 0, 0, 255}) : (Color32{0, 255, 0, 255}));
    }
}

TEST_F(RasterTest, ACameraWithATargetDrawsThereAndLeavesTheScreenAlone) {
    Engine::Camera* camera = MakeCamera(4, 4, Engine::Color::Blue());
    Engine::RenderTarget* target = Engine::RenderTarget::Create(4, 4);
    camera->SetTargetTexture(target);
    Rectangle(Solid({255, 255, 0, 255}), 1.0f, 1.0f, 2.0f, 2.0f);
    host->Step(0.25f);
    // The quad covers pixels 1 and 2 on both axes, so (0, 0) shows the camera's blue background
    // and (1, 2) the quad. Both land in the target, clearing included.
    EXPECT_EQ(target->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(target->GetPixel32(1, 2), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(ScreenPixel(1, 2), kBlack) << "the screen keeps its start colour";
}

// Red and blue swapped; alpha from the "_Level" property.
Color32 SwapProgram(const Engine::PassContext& context, const Engine::PixelInput& pixel) {
    // The level must lie between 0 and 1: converting a float beyond the range of uint8_t is
    // undefined. The conversion drops the fraction, so 0.5 gives 127.5 and then 127.
    const float level = context.material->FloatProperty(Engine::PropertyId("_Level"));
    return {pixel.texel.b, pixel.texel.g, pixel.texel.r, static_cast<uint8_t>(level * 255.0f)};
}

TEST_F(RasterTest, AFullTargetPassRunsTheMaterialsShaderOnEveryPixel) {
    // The material below finds the shader by this name, so registration comes first, and a failure
    // ends the test here.
    ASSERT_NE(Engine::Shader::Register("Test/Swap", {{&SwapProgram}}), nullptr);
    Engine::Texture* source = Engine::Texture::Create(2, 2);
    source->SetFilter(Engine::Sampling::Nearest);
    source->SetPixel32(0, 0, {10, 20, 30, 255});
    source->SetPixel32(1, 1, {200, 0, 100, 255});
    Engine::Material* material = Engine::Material::Create("Test/Swap");
    material->SetFloatProperty(Engine::PropertyId("_Level"), 0.5f);
    Engine::RenderTarget* target = Engine::RenderTarget::Create(4, 4);
    // Draws at once, without a camera or a step. Each source texel spreads over two by two target
    // pixels, so (3, 3) reads texel (1, 1) and (3, 0) reads texel (1, 0), which was never set.
    host->Draw().DrawFull(source, target, material);
    EXPECT_EQ(target->GetPixel32(0, 0), (Color32{30, 20, 10, 127}));
    EXPECT_EQ(target->GetPixel32(3, 3), (Color32{100, 0, 200, 127}));
    EXPECT_EQ(target->GetPixel32(3, 0), (Color32{0, 0, 0, 127})) << "an untouched texel is transparent black";

    // Without this clear, pixel (1, 1) would still hold {30, 20, 10, 127} from the first pass, and
    // the check outside the area could not tell a kept pixel from a written one.
    target->Clear(Engine::Color::Clear());
    // Position, then size: the area covers pixels 2 and 3 on both axes.
    const Engine::PixelRect area{2, 2, 2, 2};
    host->Draw().DrawFull(source, target, material, 0, &area);
    EXPECT_EQ(target->GetPixel32(3, 3), (Color32{100, 0, 200, 127}));
    EXPECT_EQ(target->GetPixel32(1, 1), (Color32{0, 0, 0, 0})) << "outside the area nothing is written";
}

TEST_F(RasterTest, PointAndBilinearSamplingOfTwoTexelsOverFourPixels) {
    // No wrap mode is set, so the end pixels rely on a new texture clamping. Pixel 1 has its
    // centre at 1.5 / 4 * 2 - 0.5 = 0.25 between the texels, giving 63.75, rounded to 64; pixel 0
    // falls at -0.25 and would mix in white if the texture repeated.
    Engine::Texture* source = Engine::Texture::Create(2, 1);
    source->SetPixel32(0, 0, {0, 0, 0, 255});
    source->SetPixel32(1, 0, {255, 255, 255, 255});
    Engine::RenderTarget* target = Engine::RenderTarget::Create(4, 1);
    struct Case {
        Engine::Sampling filter;
        uint8_t expected[4];
    };
    // Bilinear pixel centres fall a quarter and three quarters between the texels; the edges
    // clamp to the end texels.
    const Case cases[] = {{Engine::Sampling::Nearest, {0, 0, 255, 255}},
                          {Engine::Sampling::Smooth, {0, 64, 191, 255}}};
    for (const Case& c : cases) {
        source->SetFilter(c.filter);
        host->Draw().DrawFull(source, target);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target->GetPixel32(x, 0).r, c.expected[x]) << "pixel " << x;
    }
}

TEST_F(RasterTest, UvsAtAndPastTheEdgeClampOrRepeat) {
    Engine::Texture* texture = Engine::Texture::Create(2, 1);
    texture->SetPixel32(0, 0, {0, 0, 0, 255});
    texture->SetPixel32(1, 0, {255, 255, 255, 255});
    struct Case {
        Engine::WrapMode wrap;
        Engine::Sampling filter;
        float u;
        uint8_t expected;
    };
    // Repeating keeps the fraction of u: 1.75 and -0.25 both become 0.75, the right texel, while
    // 1.0 becomes 0, the left one. A smooth read at u 1.0 lies at 1.0 * 2 - 0.5 = 1.5, halfway
    // between texel 1 and its right neighbour; repeating makes that texel 0, hence 128.
    const Case cases[] = {
        {Engine::WrapMode::Clamp, Engine::Sampling::Nearest, 1.0f, 255},
        {Engine::WrapMode::Clamp, Engine::Sampling::Nearest, 7.3f, 255},
        {Engine::WrapMode::Clamp, Engine::Sampling::Nearest, -2.0f, 0},
        {Engine::WrapMode::Repeat, Engine::Sampling::Nearest, 1.0f, 0},
        {Engine::WrapMode::Repeat, Engine::Sampling::Nearest, 1.75f, 255},
        {Engine::WrapMode::Repeat, Engine::Sampling::Nearest, -0.25f, 255},
        // At the right edge clamping keeps the edge texel; repeating mixes in the left one.
        {Engine::WrapMode::Clamp, Engine::Sampling::Smooth, 1.0f, 255},
        {Engine::WrapMode::Repeat, Engine::Sampling::Smooth, 1.0f, 128},
        {Engine::WrapMode::Clamp, Engine::Sampling::Smooth, 0.0f, 0},
        {Engine::WrapMode::Repeat, Engine::Sampling::Smooth, 0.0f, 128},
    };
    for (const Case& c : cases) {
        texture->SetWrap(c.wrap);
        texture->SetFilter(c.filter);
        // v 0.5 is the centre of the only row, so the result depends on u alone.
        EXPECT_EQ(texture->Sample(c.u, 0.5f).r, c.expected)
            << "u " << c.u << (c.wrap == Engine::WrapMode::Clamp ? " clamped" : " repeated")
            << (c.filter == Engine::Sampling::Nearest ? " point" : " bilinear");
    }
}

TEST_F(RasterTest, WritingOutsideATextureChangesNothing) {
    Engine::Texture* texture = Solid({1, 2, 3, 4}, 2, 2);
    const std::vector<Color32> before = texture->Pixels32();
    // One point just past each side and one far away. Unchecked, (2, 0) would be the dangerous
    // kind of miss: in a row-by-row array two texels wide, its index 2 is the valid texel (0, 1).
    for (auto [x, y] :
         {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, -1}, std::pair{0, 2}, std::pair{1000000, 1000000}})
        texture->SetPixel32(x, y, {9, 9, 9, 9});
    EXPECT_EQ(texture->Pixels32(), before);
    // Four texels are needed; a list of three is refused as a whole, with no partial copy.
    EXPECT_FALSE(texture->SetPixels32(std::vector<Color32>(3))) << "a list of the wrong length is refused";
    EXPECT_EQ(texture->Pixels32(), before);
}

TEST_F(RasterTest, GeometryPartlyOutsideTheViewAndBehindTheCameraIsCut) {
    MakeCamera(4, 4);
    // A quad far larger than the view covers it exactly; a slanted one crossing behind the
    // camera (at z -10, near plane 0.3 in front) shows only where it lies beyond the near
    // plane: above y = 2.09.
    Rectangle(Solid({0, 0, 255, 255}), -100000.0f, -100000.0f, 200000.0f, 200000.0f);
    Engine::Mesh* mesh = Engine::Mesh::Create();
    // Depth rises with y, from -50 at y -10 to 50 at y 20. The centre of row 2, y 2.5, has z about
    // -8.3 and is visible; that of row 1, y 1.5, has z about -11.7, behind the camera.
    const std::vector<Engine::Vector3> corners = {
        {-10, -10, -50}, {20, -10, -50}, {20, 20, 50}, {-10, 20, 50}};
    mesh->SetVertices(corners);
    mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    Engine::SceneObject* object = Engine::SceneObject::Create("Slanted");
    Engine::MeshDrawer* drawer = object->AddComponent<Engine::MeshDrawer>(mesh);
    // Puts the slanted quad over the blue one, so rows 0 and 1 show blue only because the slanted
    // one was cut there.
    drawer->SetSortingOrder(1);
    // Neither a texture nor vertex colours are set, and the expected pixels are white.
    drawer->SetSharedMaterial(Engine::Material::Create(Engine::Shader::kCopy));
    host->Step(0.25f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ScreenPixel(x, y), y >= 2 ? (Color32{255, 255, 255, 255}) : (Color32{0, 0, 255, 255}))
                << x << ", " << y;
}

TEST_F(RasterTest, MeshIndicesThatNameNoVertexAreRefused) {
    Engine::Mesh* mesh = Engine::Mesh::Create();
    // Indices are checked against the vertices present, so these are set first. With three
    // vertices the highest valid index is 2, and 3 tests the exact limit.
    mesh->SetVertices(std::vector<Engine::Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_FALSE(mesh->SetTriangles(std::vector<uint32_t>{0, 1, 3}));
    // The valid indices 0 and 1 are not kept either: a refused list leaves the mesh without
    // triangles.
    EXPECT_TRUE(mesh->Triangles().empty());
    EXPECT_FALSE(mesh->SetTriangles(std::vector<uint32_t>{0, 1})) << "not whole triangles";
    EXPECT_TRUE(mesh->SetTriangles(std::vector<uint16_t>{0, 1, 2}));
    EXPECT_TRUE(Engine::Log::Contains("names no vertex", Engine::LogLevel::Error));
}

TEST_F(RasterTest, AMaterialsCullLeavesOutTheFacesItNames) {
    // A mesh quad over the whole view, its corners anticlockwise (facing the camera) or clockwise.
    struct Case {
        const char* what;
        bool anticlockwise;
        float cull; // below 0: unset
        bool drawn;
    };
    // Unset behaves like 0, with both faces drawn; 1 drops the front and 2 the back. Each setting
    // is tried with both windings, so a cull that dropped everything or nothing would show.
    const Case cases[] = {
        {"unset, front", true, -1.0f, true},     {"unset, back", false, -1.0f, true},
        {"none, front", true, 0.0f, true},       {"none, back", false, 0.0f, true},
        {"front cut, front", true, 1.0f, false}, {"front cut, back", false, 1.0f, true},
        {"back cut, front", true, 2.0f, true},   {"back cut, back", false, 2.0f, false},
    };
    MakeCamera(4, 4);
    Engine::Mesh* mesh = Engine::Mesh::Create();
    mesh->SetVertices(std::vector<Engine::Vector3>{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}});
    Engine::SceneObject* object = Engine::SceneObject::Create("Face");
    Engine::MeshDrawer* drawer = object->AddComponent<Engine::MeshDrawer>(mesh);
    for (const Case& c : cases) {
        // The clockwise list swaps the last two indices of each triangle, turning both halves
        // round while the corners stay in place.
        mesh->SetTriangles(c.anticlockwise ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3}
                                           : std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
        // A new material for each case, so that a cull value set by an earlier case cannot linger
        // where it should be unset.
        Engine::Material* material = Engine::Material::Create(Engine::Shader::kCopy);
        if (c.cull >= 0.0f) material->SetFloatProperty(Engine::Material::kCull, c.cull);
        drawer->SetSharedMaterial(material);
        host->Step(0.25f);
        // A cut quad leaves the camera's black background, so any other colour means it was drawn.
        EXPECT_EQ(ScreenPixel(1, 1) != kBlack, c.drawn) << c.what;
    }
}

} // namespace
