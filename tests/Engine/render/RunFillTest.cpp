// The engine's own passes fill one-colour affine triangles run by run (upright pictures drawn
// finer than sixteen pixels a texel through per-column reads); a custom pass of the same
// arithmetic goes through the pixel-by-pixel walk. Both must give the same bytes for every kind
// of draw: upright and turned quads, stray triangles, mirrored and magnified uvs, large repeat
// offsets, every alpha, both filters and wrap modes, and cut by a scissor.

#include "Engine/RenderTestSupport.h"
#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Engine::Color32;
using Engine::Vector2;
using Engine::Vector3;

Color32 BlendByPixel(const Engine::PassContext&, const Engine::PixelInput& pixel) {
    return Engine::PixelMath::BlendOver(Engine::PixelMath::Modulate(pixel.texel, pixel.tint), pixel.destination);
}
Color32 CopyByPixel(const Engine::PassContext&, const Engine::PixelInput& pixel) {
    return Engine::PixelMath::Modulate(pixel.texel, pixel.tint);
}

class RunFillTest : public RenderTests::RenderTest {
protected:
    static constexpr int kWidth = 97;
    static constexpr int kHeight = 61;

    std::mt19937 random{12345};
    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    uint8_t Byte() { return static_cast<uint8_t>(random()); }

    // Texels opaque, clear or in between, so every blend case shows up.
    Engine::Texture* Picture(int width, int height) {
        Engine::Texture* texture = Engine::Texture::Create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int kind = Below(4);
                texture->SetPixel32(x, y, {Byte(), Byte(), Byte(), kind == 0 ? uint8_t{0} : (kind == 1 ? uint8_t{255} : Byte())});
            }
        return texture;
    }

    Engine::Texture* OpaquePicture(int width, int height) {
        Engine::Texture* texture = Picture(width, height);
        for (int i = 0; i < width * height; ++i)
            texture->Data()[i].a = 255;
        return texture;
    }

    // Custom passes doing what the engine's blend and copy passes do, pixel by pixel.
    Engine::Material* materials[2][2] = {};
    void MakeMaterials() {
        const Engine::Shader* blendByPixel = Engine::Shader::Register("Tests/BlendByPixel", {{&BlendByPixel}});
        const Engine::Shader* copyByPixel = Engine::Shader::Register("Tests/CopyByPixel", {{&CopyByPixel}});
        materials[0][0] = Engine::Material::Create(Engine::Shader::Find(Engine::Shader::kAlphaBlend));
        materials[0][1] = Engine::Material::Create(blendByPixel);
        materials[1][0] = Engine::Material::Create(Engine::Shader::Find(Engine::Shader::kCopy));
        materials[1][1] = Engine::Material::Create(copyByPixel);
    }

    // shape 0: upright quad, 1: turned quad, 2: up to three stray triangles.
    void AddShape(int shape, Engine::DrawGeometry& geometry, Color32 colour, bool gradient) {
        const auto corner = [&] { return gradient ? Color32{Byte(), Byte(), Byte(), Byte()} : colour; };
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (shape == 0) {
            float x = Between(-20, kWidth + 20), y = Between(-20, kHeight + 20);
            float w = Between(-150, 150), h = Between(-100, 100);
            if (Below(2)) x = std::round(x), y = std::round(y), w = std::round(w), h = std::round(h);
            const Vector3 corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
            geometry.AddQuad(corners, uvs, colour);
        } else if (shape == 1) {
            const float cx = Between(0, kWidth), cy = Between(0, kHeight), r = Between(1, 120);
            const float angle = Between(0, 6.3f), aspect = Between(0.2f, 2.0f);
            const float c = std::cos(angle) * r, s = std::sin(angle) * r;
            const Vector3 corners[4] = {{cx - c + s * aspect, cy - s - c * aspect, 0},
                                        {cx + c + s * aspect, cy + s - c * aspect, 0},
                                        {cx + c - s * aspect, cy + s + c * aspect, 0},
                                        {cx - c - s * aspect, cy - s + c * aspect, 0}};
            geometry.AddQuad(corners, uvs, colour);
        } else {
            for (int t = 1 + Below(3); t > 0; --t) {
                const uint32_t first = geometry.VertexCount();
                for (int v = 0; v < 3; ++v)
                    geometry.AddVertex({Between(-40, kWidth + 40), Between(-40, kHeight + 40), 0},
                                       {Between(-3, 3), Between(-3, 3)}, colour);
                geometry.AddTriangle(first, first + 1, first + 2);
            }
        }
        if (gradient)
            for (Color32& each : geometry.colors)
                each = corner();
    }

    // The same random bytes in both targets, so the pixels a draw leaves alone compare too.
    void FillAlike(Engine::Texture* fast, Engine::Texture* walk) {
        const int pixels = fast->Width() * fast->Height();
        for (int i = 0; i < pixels; ++i)
            fast->Data()[i] = walk->Data()[i] = {Byte(), Byte(), Byte(), Byte()};
    }
    // `geometry` drawn by the engine's pass into `fast` and by the pixel walk into `walk`:
    // whether both give the same bytes.
    bool DrawsLikeTheWalk(Engine::Texture* fast, Engine::Texture* walk, const Engine::DrawGeometry& geometry,
                          int pass, Engine::Texture* picture, const Engine::PixelRect* scissor = nullptr) {
        host->Draw().DrawPixels(*fast, geometry, materials[pass][0], 0, scissor, picture);
        host->Draw().DrawPixels(*walk, geometry, materials[pass][1], 0, scissor, picture);
        const auto bytes = sizeof(Color32) * static_cast<std::size_t>(fast->Width() * fast->Height());
        return std::memcmp(fast->Data(), walk->Data(), bytes) == 0;
    }

    // A patch of `atlas` (texels u0, v0 to u1, v1) drawn at (x, y) over w x h pixels by the
    // engine's pass and by the pixel walk, on targets of the same random bytes: whether both
    // give the same. `draw` picks the filter, the wrap mode and the pass.
    bool PatchGivesTheWalksBytes(Engine::Texture* atlas, Engine::Texture* runs, Engine::Texture* walk,
                                 int draw, const float (&texels)[4], float x, float y, float w, float h,
                                 Color32 tint) {
        FillAlike(runs, walk);
        atlas->SetFilter(draw % 2 == 0 ? Engine::Sampling::Smooth : Engine::Sampling::Nearest);
        atlas->SetWrap(draw % 4 < 2 ? Engine::WrapMode::Clamp : Engine::WrapMode::Repeat);
        const int pass = draw % 3 == 2 ? 1 : 0;
        for (Engine::Material* material : materials[pass]) {
            material->SetTextureOffset(Engine::Material::kMainTexture, {0, 0});
            material->SetTextureScale(Engine::Material::kMainTexture, {1, 1});
        }
        const Vector3 corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
        const float across = static_cast<float>(atlas->Width()), down = static_cast<float>(atlas->Height());
        const float u0 = texels[0] / across, v0 = texels[1] / down, u1 = texels[2] / across,
                    v1 = texels[3] / down;
        const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        Engine::DrawGeometry geometry;
        geometry.AddQuad(corners, uvs, tint);
        return DrawsLikeTheWalk(runs, walk, geometry, pass, atlas);
    }
};

TEST_F(RunFillTest, EnginePassesGiveThePixelWalksBytes) {
    MakeMaterials();
    Engine::Texture* runs = Engine::Texture::Create(kWidth, kHeight);
    Engine::Texture* walk = Engine::Texture::Create(kWidth, kHeight);
    std::vector<Engine::Texture*> pictures;
    for (const auto& size : {std::pair{1, 1}, {3, 5}, {16, 16}, {64, 64}, {7, 1}})
        pictures.push_back(Picture(size.first, size.second));

    const uint8_t alphas[] = {0, 1, 128, 254, 255};
    int differing = 0;
    for (int draw = 0; draw < 3000; ++draw) {
        FillAlike(runs, walk);
        Engine::Texture* picture = Below(6) == 0 ? nullptr : pictures[static_cast<std::size_t>(Below(5))];
        if (picture != nullptr) {
            picture->SetFilter(Below(2) ? Engine::Sampling::Nearest : Engine::Sampling::Smooth);
            picture->SetWrap(Below(2) ? Engine::WrapMode::Repeat : Engine::WrapMode::Clamp);
        }
        const int pass = Below(3) == 0 ? 1 : 0;
        const Vector2 offset = Below(4) == 0 ? Vector2{0, 0} : Vector2{Between(-2000, 2000), Between(-50, 50)};
        const Vector2 scale = Below(2) ? Vector2{1, 1} : Vector2{Between(-8, 8), Between(-8, 8)};
        for (Engine::Material* material : materials[pass]) {
            material->SetTextureOffset(Engine::Material::kMainTexture, offset);
            material->SetTextureScale(Engine::Material::kMainTexture, scale);
        }
        Engine::DrawGeometry geometry;
        const int shape = Below(3);
        AddShape(shape, geometry, {Below(2) ? uint8_t{255} : Byte(), Byte(), Byte(), alphas[Below(5)]}, Below(5) == 0);
        Engine::PixelRect scissor{0, 0, kWidth, kHeight};
        if (Below(3) == 0) scissor = {Below(kWidth), Below(kHeight), Below(kWidth), Below(kHeight)};
        if (!DrawsLikeTheWalk(runs, walk, geometry, pass, picture, &scissor) && ++differing < 4)
            ADD_FAILURE() << "draw " << draw << ": shape " << shape << ", picture "
                          << (picture ? picture->Width() : 0) << " x " << (picture ? picture->Height() : 0);
    }
    EXPECT_EQ(differing, 0);
}

// Upright pictures over a wide target as the game draws them: a sky of 320 texels at about
// 2.4 pixels a texel (or a plain one at twelve), platform pieces of 128 texels shrunk to whole-pixel sizes (so many rows
// sit exactly on a bilinear weight's edge), pictures barely tilted, opaque and see-through
// pictures, white and coloured tints, scrolled by large offsets.
TEST_F(RunFillTest, UprightPicturesReadThroughColumnsGiveThePixelWalksBytes) {
    MakeMaterials();
    constexpr int kWide = 700, kHigh = 90;
    Engine::Texture* columns = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* walk = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* opaque = OpaquePicture(320, 320);
    const std::vector<Engine::Texture*> pictures = {opaque, Picture(128, 128), Picture(64, 128), Picture(5, 3)};
    struct Case {
        const char* name;
        float pixelsPerTexel; // along x; y follows with the aspect
        bool wholePixels;
        float tilt;
    };
    const Case cases[] = {{"magnified sky", 2.4f, false, 0.0f},
                          {"whole-pixel platform", 0.6015625f, true, 0.0f},
                          {"shrunk picture", 0.37f, false, 0.0f},
                          {"just over a pixel", 1.0f, true, 0.0f},
                          {"nearly four", 3.9f, false, 0.0f},
                          {"barely tilted", 1.3f, false, 0.00002f},
                          {"plain sky", 12.0f, false, 0.0f},
                          {"nearly sixteen", 15.9f, true, 0.0f},
                          {"a texel a pixel", 1.0f, false, 0.0f},
                          {"whole pixels, shrunk a little", 0.75f, true, 0.0f},
                          {"whole pixels, magnified", 5.3125f, true, 0.0f}};
    int differing = 0;
    for (const Case& each : cases) {
        for (int draw = 0; draw < 120; ++draw) {
            FillAlike(columns, walk);
            Engine::Texture* picture = pictures[static_cast<std::size_t>(Below(4))];
            picture->SetFilter(Below(2) ? Engine::Sampling::Nearest : Engine::Sampling::Smooth);
            picture->SetWrap(Below(2) ? Engine::WrapMode::Repeat : Engine::WrapMode::Clamp);
            const int pass = Below(4) == 0 ? 1 : 0;
            const Vector2 offset = Below(3) == 0 ? Vector2{0, 0} : Vector2{Between(-40, 40), Between(-2, 2)};
            for (Engine::Material* material : materials[pass]) {
                material->SetTextureOffset(Engine::Material::kMainTexture, offset);
                material->SetTextureScale(Engine::Material::kMainTexture, {1, 1});
            }
            float w = each.pixelsPerTexel * static_cast<float>(picture->Width());
            float h = each.pixelsPerTexel * static_cast<float>(picture->Height()) * Between(0.5f, 1.5f);
            float x = Between(-w * 0.5f, kWide - w * 0.5f), y = Between(-h * 0.5f, kHigh - h * 0.5f);
            if (each.wholePixels) x = std::round(x), y = std::round(y), w = std::round(w), h = std::round(h);
            if (Below(4) == 0) w = -w; // mirrored
            const float lean = each.tilt * h;
            const Vector3 corners[4] = {{x, y, 0}, {x + w, y + lean, 0}, {x + w - lean, y + h + lean, 0}, {x - lean, y + h, 0}};
            const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const Color32 tint = Below(2) ? Color32{255, 255, 255, 255}
                                          : Color32{Byte(), Byte(), Byte(), Below(2) ? uint8_t{255} : Byte()};
            Engine::DrawGeometry geometry;
            geometry.AddQuad(corners, uvs, tint);
            if (!DrawsLikeTheWalk(columns, walk, geometry, pass, picture) && ++differing < 4)
                ADD_FAILURE() << each.name << ", draw " << draw << ": picture " << picture->Width() << " x "
                              << picture->Height() << ", " << w << " x " << h;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Patches of a 1024 x 1024 atlas stretched over the screen as the interface's nine-slices draw
// them: a patch of one colour (a plain dark layer, tinted), a gradient magnified tens of times
// (a panel's middle, where a smooth read's weight moves on at every pixel), and patches next to
// other pictures or at the atlas's edge, where the reads reach past the patch. Icons drawn a
// little larger or smaller than their texels: many of their columns read close to a weight's
// edge, so the walk decides those on every row, among columns read for the whole icon, with
// tints, see-through texels and cut by the target's left and right edges.
TEST_F(RunFillTest, StretchedAtlasPatchesGiveThePixelWalksBytes) {
    MakeMaterials();
    constexpr int kWide = 700, kHigh = 90;
    Engine::Texture* stretched = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* walk = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* atlas = Picture(1024, 1024);
    // A plain 6 x 6 patch, and a 40 x 32 gradient down the rows with a border of other texels.
    for (int y = 99; y < 105; ++y)
        for (int x = 131; x < 137; ++x)
            atlas->SetPixel32(x, y, {255, 255, 255, 255});
    for (int y = 53; y < 85; ++y)
        for (int x = 403; x < 443; ++x)
            atlas->SetPixel32(x, y, {static_cast<uint8_t>(y * 3), 90, static_cast<uint8_t>(x - 300), 255});
    struct Case {
        const char* name;
        float u0, v0, u1, v1; // texels
        float width, height;  // pixels
        Color32 tint;
        float left = 0.0f; // where the patch starts, before the jitter
    };
    constexpr Color32 kWhite{255, 255, 255, 255};
    const Case cases[] = {
        {"plain patch, dark tint", 133.0f, 101.0f, 135.0f, 103.0f, 690.0f, 85.0f, {0, 0, 0, 153}},
        {"plain patch, its edge", 131.0f, 99.0f, 137.0f, 105.0f, 600.0f, 80.0f, {0, 0, 0, 153}},
        {"plain patch, white", 132.5f, 100.5f, 135.5f, 103.5f, 300.0f, 60.0f, {255, 255, 255, 255}},
        {"gradient middle", 403.0f, 53.0f, 443.0f, 85.0f, 690.0f, 88.0f, {255, 255, 255, 255}},
        {"gradient, see-through tint", 403.0f, 53.0f, 443.0f, 85.0f, 500.0f, 70.0f, {200, 180, 255, 120}},
        {"at the atlas's edge", 1020.0f, 0.0f, 1024.0f, 3.0f, 650.0f, 80.0f, {255, 255, 255, 255}},
        {"pictures beside", 128.0f, 97.0f, 140.0f, 108.0f, 640.0f, 75.0f, {255, 255, 255, 255}},
        {"icon a little magnified", 600, 300, 690, 360, 112, 84, kWhite, 300},
        {"icon shrunk across", 500, 200, 640, 260, 112, 87, kWhite, 40},
        {"icon, see-through tint", 600, 300, 690, 360, 113, 85, {255, 255, 255, 150}, 200},
        {"icon, dark tint", 700, 400, 735, 430, 44, 82, {40, 30, 20, 255}, 500},
        {"icon, odd width", 700, 400, 735, 430, 43, 81, kWhite, 11},
        {"icon cut on the left", 600, 300, 690, 360, 112, 84, kWhite, -57},
        {"icon cut on the right", 600, 300, 690, 360, 112, 84, kWhite, 640}};
    int differing = 0;
    for (const Case& each : cases) {
        for (int draw = 0; draw < 24; ++draw) {
            // Fractional places and sizes, as a layout's animation leaves them.
            const float x = each.left + Between(0.0f, 9.0f), y = Between(0.0f, 3.0f);
            const float w = each.width - Between(0.0f, 8.0f), h = each.height - Between(0.0f, 2.0f);
            if (!PatchGivesTheWalksBytes(atlas, stretched, walk, draw, {each.u0, each.v0, each.u1, each.v1},
                                         x, y, w, h, each.tint) &&
                ++differing < 4)
                ADD_FAILURE() << each.name << ", draw " << draw;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Patches whose texel rows are each one colour (a panel's face shading down its rows, a plain
// layer's edges), stretched along the rows: every pixel of such a row takes one colour. Rows
// clear, opaque and see-through, tinted or not, at the atlas's edges (where a smooth read wraps
// or clamps to the far side), narrow and wide, magnified and at their own height, and cut by the
// target's edges. Beside them, pictures drawn at their own width (a button's edges), whose smooth
// reads mix only the rows.
TEST_F(RunFillTest, PatchesOfOneColourPerRowGiveThePixelWalksBytes) {
    MakeMaterials();
    constexpr int kWide = 400, kHigh = 80;
    Engine::Texture* stretched = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* walk = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* atlas = Picture(256, 256);
    // Rows of one colour each, between other pictures, and at the left and right edges.
    const auto shade = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t alpha =
                y % 3 == 0 ? uint8_t{0} : (y % 3 == 1 ? uint8_t{255} : static_cast<uint8_t>(y * 7));
            const Color32 colour{static_cast<uint8_t>(y * 5), static_cast<uint8_t>(200 - y), 77, alpha};
            for (int x = x0; x < x1; ++x)
                atlas->SetPixel32(x, y, colour);
        }
    };
    shade(40, 72, 20, 52);
    shade(0, 8, 100, 132);
    shade(248, 256, 140, 172);
    // Bands of rows of one colour, as a gently shaded panel has: where a row's v lies between two
    // reads of the same band, every pixel takes the band's colour whichever it reads.
    for (int y = 200; y < 240; ++y) {
        const int band = (y - 200) / 4;
        const uint8_t alpha = band % 3 == 0 ? uint8_t{0} : (band % 3 == 1 ? uint8_t{255} : uint8_t{90});
        for (int x = 150; x < 190; ++x)
            atlas->SetPixel32(
                x, y, {static_cast<uint8_t>(30 + band * 20), 140, static_cast<uint8_t>(band * 9), alpha});
    }
    struct Case {
        const char* name;
        float u0, v0, u1, v1;      // texels
        float x, y, width, height; // pixels
        Color32 tint;
    };
    const Case cases[] = {
        {"face, white", 44.0f, 22.0f, 68.0f, 50.0f, 3.0f, 2.0f, 380.0f, 75.0f, {255, 255, 255, 255}},
        {"face, dark tint", 44.0f, 22.0f, 68.0f, 50.0f, 3.0f, 2.0f, 380.0f, 75.0f, {0, 0, 0, 153}},
        {"face, tinted see-through",
         42.5f,
         21.0f,
         69.5f,
         51.0f,
         1.5f,
         0.5f,
         390.0f,
         78.0f,
         {200, 180, 255, 120}},
        {"face to its edge, beside others",
         40.0f,
         20.0f,
         72.0f,
         52.0f,
         0.0f,
         0.0f,
         400.0f,
         80.0f,
         {255, 255, 255, 255}},
        {"rows at their own height", 44.0f, 22.0f, 48.0f, 50.0f, 5.0f, 10.0f, 390.0f, 28.0f, {0, 0, 0, 153}},
        {"two pixels wide", 44.0f, 22.0f, 68.0f, 50.0f, 7.0f, 3.0f, 2.0f, 70.0f, {255, 255, 255, 255}},
        {"cut by the target's edges",
         44.0f,
         22.0f,
         68.0f,
         50.0f,
         -60.0f,
         -20.0f,
         520.0f,
         120.0f,
         {255, 255, 255, 255}},
        {"at the atlas's left edge",
         0.0f,
         100.0f,
         6.0f,
         132.0f,
         2.0f,
         1.0f,
         395.0f,
         76.0f,
         {255, 255, 255, 255}},
        {"at the atlas's right edge",
         250.0f,
         140.0f,
         256.0f,
         172.0f,
         2.0f,
         1.0f,
         395.0f,
         76.0f,
         {90, 255, 30, 200}},
        {"a thousand pixels a texel",
         50.0f,
         30.0f,
         50.4f,
         34.0f,
         0.0f,
         0.0f,
         400.0f,
         80.0f,
         {255, 255, 255, 255}},
        {"other texels at their own width",
         100.0f,
         60.0f,
         160.0f,
         80.0f,
         3.0f,
         2.0f,
         60.0f,
         75.0f,
         {255, 255, 255, 255}},
        {"own width, tinted", 100.0f, 60.0f, 160.0f, 80.0f, 3.0f, 2.0f, 60.0f, 75.0f, {0, 0, 0, 153}},
        {"bands, magnified", 152.0f, 201.0f, 188.0f, 239.0f, 3.0f, 1.0f, 380.0f, 77.0f, {255, 255, 255, 255}},
        {"bands, shrunk", 151.0f, 200.0f, 189.0f, 240.0f, 2.0f, 4.0f, 390.0f, 31.0f, {200, 180, 255, 120}},
        {"bands past the edges",
         152.0f,
         200.0f,
         188.0f,
         240.0f,
         -40.0f,
         -30.0f,
         480.0f,
         150.0f,
         {0, 0, 0, 153}}};
    int differing = 0;
    for (const Case& each : cases) {
        for (int draw = 0; draw < 24; ++draw) {
            // Whole pixels, then fractional places as a layout's animation leaves them.
            const float jitter = draw < 8 ? 0.0f : Between(0.0f, 1.0f);
            if (!PatchGivesTheWalksBytes(atlas, stretched, walk, draw, {each.u0, each.v0, each.u1, each.v1},
                                         each.x + jitter, each.y + jitter * 0.5f, each.width, each.height,
                                         each.tint) &&
                ++differing < 4)
                ADD_FAILURE() << each.name << ", draw " << draw;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Copying a picture instead of blending it rests on knowing it is opaque; every way of changing
// texels must be seen.
TEST_F(RunFillTest, OpacityFollowsEveryChangeOfTexels) {
    Engine::Texture* texture = Engine::Texture::Create(4, 4);
    EXPECT_FALSE(texture->Opaque()); // transparent black
    texture->Fill({1, 2, 3, 255});
    EXPECT_TRUE(texture->Opaque());
    texture->SetPixel32(2, 1, {1, 2, 3, 254});
    EXPECT_FALSE(texture->Opaque());
    texture->SetPixel32(2, 1, {1, 2, 3, 255});
    EXPECT_TRUE(texture->Opaque());
    texture->Data()[5].a = 0;
    EXPECT_FALSE(texture->Opaque());
    std::vector<Color32> whole(16, Color32{9, 9, 9, 255});
    ASSERT_TRUE(texture->SetPixels32(whole));
    EXPECT_TRUE(texture->Opaque());
    texture->Resize(2, 2);
    EXPECT_FALSE(texture->Opaque());
    const uint8_t rgba[16] = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255};
    ASSERT_TRUE(texture->FillFromTopDown(rgba, 2, 2));
    EXPECT_TRUE(texture->Opaque());
    const uint8_t clear[4] = {1, 1, 1, 0};
    ASSERT_TRUE(texture->FillFromTopDown(clear, 1, 1));
    EXPECT_FALSE(texture->Opaque());
}

// A smooth read at a texel's centre and at the floats just beside it is one footprint (the
// texel alone, weight none), whichever way the sum rounded: a picture drawn at its own size
// keeps one footprint along each row and column. Reads of the footprint give the texel itself.
TEST_F(RunFillTest, SmoothReadsAtTexelCentresHaveOneFootprint) {
    for (const int size : {5, 77, 128, 768}) {
        Engine::Texture* texture = Picture(size, 1);
        for (int i = 0; i < size; ++i) {
            const float centre = (static_cast<float>(i) + 0.5f) / static_cast<float>(size);
            for (const float t : {std::nextafter(centre, 0.0f), centre, std::nextafter(centre, 1.0f)}) {
                const Engine::Texture::AxisFootprint at = Engine::Texture::BilinearAlong(t, size);
                EXPECT_EQ(at.texel, i) << size << " texels, texel " << i;
                EXPECT_EQ(at.weight, 0u) << size << " texels, texel " << i;
                EXPECT_EQ(texture->SampleBilinear(t, 0.5f), texture->GetPixel32(i, 0));
            }
        }
        for (int draw = 0; draw < 2000; ++draw)
            EXPECT_LT(Engine::Texture::BilinearAlong(Between(-2.0f, 3.0f), size).weight, 256u);
    }
}

} // namespace

// An upright quad drawn by the engine's passes is filled as one rectangle; the custom passes
// walk its two triangles. Every size from one pixel to 400, whole and fractional edges, cut by
// each side of the target, magnified down the rows, mirrored uvs, both filters and wrap modes,
// clear, opaque and partial alpha, a tint, and every way a quad's halves share their diagonal give
// the same bytes.
TEST_F(RunFillTest, UprightRectanglesGiveThePixelWalksBytes) {
    MakeMaterials();
    constexpr int kWide = 430, kHigh = 300;
    Engine::Texture* rectangles = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* walk = Engine::Texture::Create(kWide, kHigh);
    Engine::Texture* opaque = OpaquePicture(96, 64);
    const std::vector<Engine::Texture*> pictures = {opaque, Picture(64, 64), Picture(7, 300)};
    struct Case {
        const char* name;
        float x, y, w, h;
        float texels[4]; // u0, v0, u1, v1 in texels of the picture
    };
    const Case cases[] = {
        {"one pixel", 10, 12, 1, 1, {3, 4, 4, 5}},
        {"one pixel off the grid", 10.5f, 7.25f, 1, 1, {3, 4, 4, 5}},
        {"a few fractional pixels", 3.3f, 4.7f, 2.6f, 3.9f, {0.5f, 1.25f, 6.75f, 5}},
        {"a texel a pixel", 20, 20, 64, 64, {0, 0, 64, 64}},
        {"half-pixel edges", 0.5f, 0.5f, 63, 41, {0, 0, 64, 64}},
        {"a narrow border", 100.125f, 5, 2.75f, 290, {0, 0, 2, 60}},
        {"a flat bar", 12, 30, 400, 3.5f, {1, 10, 63, 11}},
        {"cut on the left and bottom", -30.25f, -12.5f, 100.5f, 40.75f, {0, 0, 50, 20}},
        {"cut on the right and top", 380.6f, 250.3f, 80, 90, {5, 5, 45, 60}},
        {"the whole target and more", -5, -5, 440, 310, {0, 0, 96, 64}},
        {"400 pixels", 10, 10, 400, 280, {0, 0, 96, 64}},
        {"shrunk", 40.3f, 60.6f, 33.3f, 21.1f, {0, 0, 96, 64}},
        {"repeated past the picture", 15.7f, 25.2f, 300.2f, 200.9f, {-10, -20.5f, 150, 90}},
        {"magnified down the rows, shrunk across", 5.5f, 3.25f, 60.3f, 280.6f, {2, 3, 90, 40}},
        {"magnified, cut on the right and top", 300.2f, 100.7f, 200, 260, {10, 5, 40, 30}},
    };
    const Color32 tints[] = {
        {255, 255, 255, 255}, {255, 255, 255, 0}, {200, 120, 60, 128}, {90, 200, 255, 255}};
    int differing = 0;
    for (const Case& each : cases) {
        for (int variant = 0; variant < 48; ++variant) {
            FillAlike(rectangles, walk);
            Engine::Texture* picture = pictures[static_cast<std::size_t>(variant % 3)];
            picture->SetFilter(variant % 2 == 0 ? Engine::Sampling::Smooth : Engine::Sampling::Nearest);
            picture->SetWrap(variant / 2 % 2 == 0 ? Engine::WrapMode::Clamp : Engine::WrapMode::Repeat);
            const int pass = variant / 4 % 2;
            for (Engine::Material* material : materials[pass]) {
                material->SetTextureOffset(Engine::Material::kMainTexture, {0, 0});
                material->SetTextureScale(Engine::Material::kMainTexture, {1, 1});
            }
            const float across = static_cast<float>(picture->Width()),
                        down = static_cast<float>(picture->Height());
            float u0 = each.texels[0] / across, v0 = each.texels[1] / down, u1 = each.texels[2] / across,
                  v1 = each.texels[3] / down;
            const int flip = variant / 8 % 4;
            if (flip & 1) std::swap(u0, u1);
            if (flip & 2) std::swap(v0, v1);
            const Color32 tint = tints[(variant + variant / 12) % 4];
            // Corners anticlockwise from the bottom left, or clockwise from the top left; the
            // second half starting at either end of the diagonal.
            const float x = each.x, y = each.y, w = each.w, h = each.h;
            const Vector3 across4[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
            const Vector2 acrossUv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            const Vector3 down4[4] = {{x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}, {x, y, 0}};
            const Vector2 downUv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            const bool clockwise = variant / 3 % 2 == 1;
            Engine::DrawGeometry geometry;
            for (int k = 0; k < 4; ++k)
                geometry.AddVertex(clockwise ? down4[k] : across4[k], clockwise ? downUv[k] : acrossUv[k],
                                   tint);
            geometry.AddTriangle(0, 1, 2);
            if (variant / 6 % 2 == 0)
                geometry.AddTriangle(0, 2, 3);
            else
                geometry.AddTriangle(2, 3, 0);
            if (!DrawsLikeTheWalk(rectangles, walk, geometry, pass, picture) && ++differing < 4)
                ADD_FAILURE() << each.name << ", variant " << variant;
        }
    }
    EXPECT_EQ(differing, 0);
}
