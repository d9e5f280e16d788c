// A camera leaves out its clear when its first draws overwrite the whole viewport. Whatever the
// screen held before, the picture must be the one a clear and the same draws give.

#include "Engine/RenderTestSupport.h"
#include "Engine/core/Quaternion.h"
#include "Engine/render/Material.h"
#include "Engine/render/Rasterizer.h"
#include "Engine/render/Shader.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Engine::Color32;

// Holds the small screen size and clear colour that both tests build on. The width of 60 divides
// evenly into the tiles used below.
class ClearSkipTest : public RenderTests::RenderTest {
protected:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 40;
    static constexpr Color32 kClear{40, 90, 200, 255};

    // Every texel has alpha 255 and neighbours differ in colour, so a shifted or missing pixel
    // shows. Up to size 9 the colour products fit a byte (8 * 30 = 240); beyond that they wrap.
    Engine::Texture* Opaque(int size = 8) {
        Engine::Texture* texture = Engine::Texture::Create(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                texture->SetPixel32(x, y, {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 77, 255});
        return texture;
    }
};

TEST_F(ClearSkipTest, TheScreenIsWhatAClearAndTheDrawsGive) {
    // The scene is a function rather than ready-made objects because it has to be built anew
    // inside each case's own host.
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    const Case cases[] = {
        {"one opaque picture over all", [this] { Rectangle(Opaque(), -3, -2, 70, 50); }},
        {"three tiles side by side",
         [this] {
             Engine::Texture* tile = Opaque();
             // No single tile covers the screen; only the three together do, 3 * 20 = 60.
             for (int i = 0; i < 3; ++i)
                 Rectangle(tile, static_cast<float>(i * 20), 0, 20, kHeight);
         }},
        {"tiles one pixel apart",
         [this] {
             Engine::Texture* tile = Opaque();
             // Column 30 is left bare between the tiles, so the clear colour must appear there and
             // not what the screen held before.
             Rectangle(tile, 0, 0, 30, kHeight);
             Rectangle(tile, 31, 0, 29, kHeight);
         }},
        {"tiles meeting between pixel centres",
         [this] {
             Engine::Texture* tile = Opaque();
             // The shared edge at 30.5 runs through the middle of column 30, where rounding
             // decides which tile, if any, fills it.
             Rectangle(tile, 0, 0, 30.5f, kHeight);
             Rectangle(tile, 30.5f, 0, 29.5f, kHeight);
         }},
        {"a picture one row short", [this] { Rectangle(Opaque(), 0, 1, kWidth, kHeight); }},
        {"a picture one column short", [this] { Rectangle(Opaque(), 0, 0, kWidth - 1, kHeight); }},
        {"a see-through texel",
         [this] {
             Engine::Texture* texture = Opaque();
             // One texel with alpha 128 is enough: what lies beneath shows through wherever it is
             // drawn.
             texture->SetPixel32(3, 3, {255, 0, 0, 128});
             Rectangle(texture, 0, 0, kWidth, kHeight);
         }},
        {"an opaque picture under a see-through tint",
         [this] {
             // The texture stays opaque and the transparency comes from the tint alone, so looking
             // at the texture is not enough to decide.
             Rectangle(Opaque(), 0, 0, kWidth, kHeight)->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
         }},
        {"a turned picture",
         [this] {
             // Turned by 20 degrees, the picture's edges no longer run along rows and columns, so
             // its extent says little about which pixels it fills.
             Engine::SpriteDrawer* drawer = Rectangle(Opaque(), 0, 0, 80, 80);
             drawer->GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 20.0f));
         }},
        {"a see-through picture drawn first, an opaque one over all",
         [this] {
             Engine::Texture* clear = Solid({255, 255, 255, 60});
             // The lower sorting order puts this picture first, so it blends with whatever the
             // screen holds before the opaque one hides the result.
             Rectangle(clear, 5, 5, 20, 20)->SetSortingOrder(-1);
             Rectangle(Opaque(), 0, 0, kWidth, kHeight);
         }},
    };
    for (const Case& each : cases) {
        // The old host is destroyed before the next is built. Assigning straight away would
        // construct the new one while the old was still alive.
        host.reset();
        host = std::make_unique<Engine::Host>();
        Engine::Camera* camera = MakeCamera(kWidth, kHeight, Engine::ToColor(kClear));
        each.build();
        // Taken anew in each round, since the buffer belongs to the host just made.
        Engine::RenderTarget& screen = host->Draw().ScreenBuffer();
        // The picture with a clear of its own first...
        camera->SetClearMode(Engine::ClearMode::Nothing);
        screen.Fill(kClear);
        host->Draw().RenderFrame();
        // A copy is needed because the second frame is drawn into the same buffer.
        const std::vector<Color32> expected = screen.Pixels32();
        // ...and over leftovers, the camera clearing as it sees fit.
        camera->SetClearMode(Engine::ClearMode::Color);
        // The products wrap around within a byte, giving neighbouring pixels different leftovers,
        // alpha included. A pixel that neither a clear nor a draw wrote would then differ from the
        // expected picture.
        for (int i = 0; i < kWidth * kHeight; ++i)
            screen.Data()[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), 3, static_cast<uint8_t>(i * 13)};
        host->Draw().RenderFrame();
        // Compares raw bytes, so alpha has to match as well as colour.
        EXPECT_TRUE(std::memcmp(expected.data(), screen.Data(), expected.size() * sizeof(Color32)) == 0) << each.name;
    }
}

TEST_F(ClearSkipTest, OnlyUprightOpaqueQuadsAreSureToOverwrite) {
    Engine::Texture* target = Engine::Texture::Create(kWidth, kHeight);
    const Engine::Rasterizer::Target whole{target, {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}};
    // Maps target pixels to clip space, from -1 to 1 on both axes. For x: 0 gives -1, 30 gives 30
    // * 2 / 60 - 1 = 0, and 60 gives 1.
    Engine::Matrix4x4 toClip = Engine::Matrix4x4::Identity();
    toClip.Set(0, 0, 2.0f / kWidth);
    toClip.Set(1, 1, 2.0f / kHeight);
    toClip.Set(2, 2, 0.0f);
    toClip.Set(0, 3, -1.0f);
    toClip.Set(1, 3, -1.0f);
    // The corners go round the quad starting from (x0, y0). Passing the larger coordinates first
    // swaps the sides, which is how the mirrored case is made.
    const auto quad = [](float x0, float y0, float x1, float y1, Color32 tint) {
        Engine::DrawGeometry geometry;
        const Engine::Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        const Engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        geometry.AddQuad(corners, uvs, tint);
        return geometry;
    };
    const Color32 white{255, 255, 255, 255};
    Engine::Material* blend = Engine::Material::Create(Engine::Shader::Find(Engine::Shader::kAlphaBlend));
    Engine::Material* copy = Engine::Material::Create(Engine::Shader::Find(Engine::Shader::kCopy));
    Engine::Texture* opaque = Opaque();
    // With alpha 0 this picture tells the two materials apart: a copy replaces the pixels whatever
    // the alpha, a blend keeps what was there.
    Engine::Texture* clear = Solid({1, 2, 3, 0});
    struct Case {
        const char* name;
        Engine::DrawGeometry geometry;
        Engine::Material* material;
        Engine::Texture* picture;
        // Position first, then size. An empty rectangle means that no pixel is sure to be
        // overwritten.
        Engine::PixelRect rect;
    };
    // A pixel counts when its centre lies inside. For the edges between centres, x from 2.4 to 9.6
    // holds the centres 2.5 to 9.5, so 8 columns from 2; y from 3.6 to 7.4 holds 4.5 to 6.5, so 3
    // rows from 4. A tint alpha of 254 already rules a blended quad out.
    const Case cases[] = {
        // Pixel centres strictly inside: x from 2.5 to 9.5, y from 3.5 to 6.5.
        {"opaque, blended", quad(2, 3, 10, 7, white), blend, opaque, {2, 3, 8, 4}},
        {"edges between centres", quad(2.4f, 3.6f, 9.6f, 7.4f, white), blend, opaque, {2, 4, 8, 3}},
        {"beyond the target, cut to it", quad(-5, -5, 99, 99, white), blend, opaque, {0, 0, kWidth, kHeight}},
        {"see-through picture copied", quad(2, 3, 10, 7, white), copy, clear, {2, 3, 8, 4}},
        {"see-through picture blended", quad(2, 3, 10, 7, white), blend, clear, {}},
        {"see-through tint", quad(2, 3, 10, 7, {255, 255, 255, 254}), blend, opaque, {}},
        {"mirrored", quad(10, 7, 2, 3, white), blend, opaque, {2, 3, 8, 4}},
        {"a sheared quad",
         [] {
             Engine::DrawGeometry geometry;
             // The upper edge is moved one unit to the right, so the sides slant and the quad is
             // no upright rectangle, though its picture and tint are opaque.
             const Engine::Vector3 corners[4] = {{2, 3, 0}, {10, 3, 0}, {11, 7, 0}, {3, 7, 0}};
             const Engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
             geometry.AddQuad(corners, uvs, {255, 255, 255, 255});
             return geometry;
         }(),
         blend, opaque, {}},
    };
    const Engine::Rasterizer rasterizer{};
    for (const Case& each : cases) {
        const Engine::PixelRect rect =
            rasterizer.OverwrittenRect(whole, toClip, each.geometry, each.material, 0, each.picture);
        // A result without width or height is empty wherever it lies, so it is reduced to the
        // default rectangle before the fields are compared.
        const Engine::PixelRect area = rect.width > 0 && rect.height > 0 ? rect : Engine::PixelRect{};
        EXPECT_EQ(area.x, each.rect.x) << each.name;
        EXPECT_EQ(area.y, each.rect.y) << each.name;
        EXPECT_EQ(area.width, each.rect.width) << each.name;
        EXPECT_EQ(area.height, each.rect.height) << each.name;
    }
}

} // namespace
