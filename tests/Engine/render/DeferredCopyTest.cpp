// A texture can take another's pixels on their next touch (a still shown under the interface);
// every way of reading or writing its pixels must see them, and a draw of one colour over the
// whole texture, which reads them from the other picture on its way, must give the bytes of the
// copy and then the draw.

#include "Engine/RenderTestSupport.h"
#include "Engine/render/DrawGeometry.h"
#include "Engine/render/Material.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Color32;
using Engine::Texture;
using Engine::Vector2;
using Engine::Vector3;

class DeferredCopyTest : public RenderTests::RenderTest {
protected:
    // Texels that differ from each other and from every other picture made here.
    Texture* Pattern(int width, int height, uint8_t seed) {
        Texture* texture = Texture::Create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texture->SetPixel32(x, y,
                                    {static_cast<uint8_t>(seed + x), static_cast<uint8_t>(seed * 3 + y),
                                     static_cast<uint8_t>(x * 7 + y * 13),
                                     static_cast<uint8_t>(seed ^ (x + y))});
        return texture;
    }

    static bool SameBytes(const Texture& a, const Texture& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() &&
               std::memcmp(a.Data(), b.Data(),
                           sizeof(Color32) * static_cast<std::size_t>(a.Width() * a.Height())) == 0;
    }

    // A quad over pixels [x0, x1) by [y0, y1) of `target` by the engine's blend pass.
    void DrawQuad(Texture& target, float x0, float y0, float x1, float y1, Color32 colour,
                  const Texture* picture, const Engine::PixelRect* scissor = nullptr) {
        Engine::DrawGeometry quad;
        quad.AddQuad({Vector3{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}},
                     {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, colour);
        host->Draw().DrawPixels(target, quad, &host->Draw().DefaultMaterial(), 0, scissor, picture);
    }
};

TEST_F(DeferredCopyTest, ATextureOfAnotherSizeIsRefused) {
    Texture* target = Pattern(4, 3, 1);
    const std::vector<Color32> before = target->Pixels32();
    for (const auto& [width, height] : {std::pair{3, 3}, {4, 4}, {1, 1}}) {
        Texture* other = Pattern(width, height, 50);
        EXPECT_FALSE(target->DeferCopyOf(*other)) << width << " x " << height;
        EXPECT_EQ(target->DeferredSource(), nullptr);
    }
    EXPECT_EQ(target->Pixels32(), before);
    // Itself: nothing to take.
    EXPECT_TRUE(target->DeferCopyOf(*target));
    EXPECT_EQ(target->DeferredSource(), nullptr);
    EXPECT_EQ(target->Pixels32(), before);
}

// Each way of reading the pixels sees the other picture's, and takes them for good.
TEST_F(DeferredCopyTest, EveryReadSeesTheDeferredPixels) {
    struct Read {
        const char* name;
        std::function<Color32(const Texture&)> read;
    };
    const Read reads[] = {
        {"const rows", [](const Texture& t) { return t.Data()[t.Width() + 2]; }},
        {"writable rows", [](const Texture& t) { return const_cast<Texture&>(t).Data()[t.Width() + 2]; }},
        {"pixel list",
         [](const Texture& t) { return t.Pixels32()[static_cast<std::size_t>(t.Width() + 2)]; }},
        {"one pixel", [](const Texture& t) { return t.GetPixel32(2, 1); }},
        {"nearest read", [](const Texture& t) { return t.SampleNearest(2.5f / 5.0f, 1.5f / 4.0f); }},
        {"smooth read", [](const Texture& t) { return t.SampleBilinear(2.5f / 5.0f, 1.5f / 4.0f); }},
    };
    for (const Read& each : reads) {
        Texture* target = Pattern(5, 4, 1);
        Texture* source = Pattern(5, 4, 90);
        ASSERT_TRUE(target->DeferCopyOf(*source));
        EXPECT_EQ(target->DeferredSource(), source);
        EXPECT_EQ(each.read(*target), source->GetPixel32(2, 1)) << each.name;
        EXPECT_EQ(target->DeferredSource(), nullptr) << each.name;
        // Taken: the other picture changing later changes nothing here.
        source->Fill({1, 2, 3, 4});
        EXPECT_EQ(target->GetPixel32(4, 3), Pattern(5, 4, 90)->GetPixel32(4, 3)) << each.name;
    }
    // Opacity is the other picture's.
    Texture* target = Pattern(2, 2, 1);
    Texture* opaque = Texture::Create(2, 2);
    opaque->Fill({5, 6, 7, 255});
    ASSERT_TRUE(target->DeferCopyOf(*opaque));
    EXPECT_TRUE(target->Opaque());
    EXPECT_EQ(target->GetPixel32(1, 1), (Color32{5, 6, 7, 255}));
}

// A write of some pixels keeps the other picture's elsewhere; a write of all of them drops it.
TEST_F(DeferredCopyTest, WritesKeepOrDropTheDeferredPixels) {
    Texture* source = Pattern(3, 3, 60);
    const std::vector<Color32> taken = source->Pixels32();
    Texture* target = Pattern(3, 3, 1);
    ASSERT_TRUE(target->DeferCopyOf(*source));
    target->SetPixel32(0, 0, {9, 9, 9, 9});
    EXPECT_EQ(target->GetPixel32(0, 0), (Color32{9, 9, 9, 9}));
    EXPECT_EQ(target->GetPixel32(2, 2), taken[8]);

    target = Pattern(3, 3, 1);
    ASSERT_TRUE(target->DeferCopyOf(*source));
    target->Fill({4, 4, 4, 255});
    EXPECT_EQ(target->DeferredSource(), nullptr);
    EXPECT_EQ(target->GetPixel32(2, 2), (Color32{4, 4, 4, 255}));

    ASSERT_TRUE(target->DeferCopyOf(*source));
    const std::vector<Color32> given(9, Color32{7, 7, 7, 7});
    ASSERT_TRUE(target->SetPixels32(given));
    EXPECT_EQ(target->DeferredSource(), nullptr);
    EXPECT_EQ(target->Pixels32(), given);

    ASSERT_TRUE(target->DeferCopyOf(*source));
    target->Resize(2, 2);
    EXPECT_EQ(target->DeferredSource(), nullptr);
    EXPECT_EQ(target->GetPixel32(1, 1), (Color32{}));
}

// A picture whose own pixels are still to come from a third is settled first: the chain is
// one step long and the third may change after.
TEST_F(DeferredCopyTest, TheSourcesOwnDeferredPixelsAreTakenFirst) {
    Texture* first = Pattern(4, 2, 30);
    Texture* middle = Pattern(4, 2, 1);
    Texture* last = Pattern(4, 2, 2);
    ASSERT_TRUE(middle->DeferCopyOf(*first));
    ASSERT_TRUE(last->DeferCopyOf(*middle));
    EXPECT_EQ(middle->DeferredSource(), nullptr);
    const std::vector<Color32> expected = first->Pixels32();
    first->Fill({0, 0, 0, 0});
    EXPECT_EQ(last->Pixels32(), expected);
}

// One colour drawn over a deferred copy, over the whole target (read on the way) or not (the
// copy made first): the same bytes as copying and then drawing, for odd widths past the blend's
// groups of four, every kind of alpha, a tinted one-texel picture, quads reaching past the edges
// and cut by a scissor.
TEST_F(DeferredCopyTest, OneColourOverADeferredCopyGivesTheCopyThenTheDraw) {
    const int sizes[][2] = {{1, 1}, {3, 2}, {5, 7}, {6, 3}, {97, 61}};
    const Color32 colours[] = {
        {0, 0, 0, 128}, {200, 10, 90, 1}, {30, 60, 90, 254}, {12, 34, 56, 255}, {12, 34, 56, 0}};
    Texture* texel = Texture::Create(1, 1);
    texel->Fill({180, 140, 100, 200});
    int differing = 0;
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        Texture* source = Pattern(w, h, 77);
        struct Quad {
            const char* name;
            float x0, y0, x1, y1;
            bool cut;
        };
        const Quad quads[] = {{"whole", 0, 0, fw, fh, false},
                              {"past every edge", -3.5f, -2.0f, fw + 4.0f, fh + 1.25f, false},
                              {"one column short", 0, 0, fw - 1.0f, fh, false},
                              {"one row short", 0, 1.0f, fw, fh, false},
                              {"whole but cut", 0, 0, fw, fh, true}};
        for (const Quad& quad : quads) {
            for (const Color32 colour : colours) {
                for (const Texture* picture :
                     {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(texel)}) {
                    Texture* deferred = Pattern(w, h, 5);
                    Texture* copied = Pattern(w, h, 5);
                    ASSERT_TRUE(deferred->DeferCopyOf(*source));
                    ASSERT_TRUE(copied->SetPixels32(source->Pixels32()));
                    const Engine::PixelRect scissor{0, 0, w, std::max(1, h - 1)};
                    const Engine::PixelRect* cut = quad.cut ? &scissor : nullptr;
                    DrawQuad(*deferred, quad.x0, quad.y0, quad.x1, quad.y1, colour, picture, cut);
                    DrawQuad(*copied, quad.x0, quad.y0, quad.x1, quad.y1, colour, picture, cut);
                    if (!SameBytes(*deferred, *copied) && ++differing < 4)
                        ADD_FAILURE() << w << " x " << h << ", " << quad.name << ", colour "
                                      << RenderTests::Describe(colour) << (picture ? ", tinted texel" : "");
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// Pictures and patches drawn over parts of a deferred copy first (side by side on the same rows,
// overlapping, touching, inside each other, more of them than a row keeps apart), then one
// colour over most or all of it: the bytes of copying first and then drawing the same.
TEST_F(DeferredCopyTest, PartsDrawnFirstThenOneColourGiveTheCopyThenTheDraws) {
    constexpr int w = 41, h = 23;
    Texture* source = Pattern(w, h, 77);
    Texture* picture = Pattern(3, 2, 200);
    struct Part {
        float x0, y0, x1, y1;
        Color32 colour;
        bool textured;
    };
    const Color32 half{40, 80, 120, 100}, solid{9, 8, 7, 255};
    const std::vector<std::vector<Part>> scenes = {
        {{2, 2, 6, 9, solid, true}, {30, 4, 36, 12, half, false}},
        {{2, 2, 6, 9, half, true}, {4, 3, 12, 8, solid, false}, {11, 1, 14, 20, half, true}},
        {{1, 1, 3, 20, half, false}, {3, 1, 5, 20, half, true}, {5, 1, 7, 20, solid, false}},
        {{10, 5, 30, 15, solid, false}, {12, 7, 14, 9, half, true}},
        {{1, 0, 3, 22, half, true},
         {6, 0, 8, 22, half, false},
         {11, 0, 13, 22, half, true},
         {16, 0, 18, 22, half, false},
         {21, 0, 23, 22, half, true},
         {26, 0, 28, 22, half, false},
         {35, 0, 37, 22, solid, true}},
        {{-5, -5, 50, 30, half, true}},
    };
    const Part overAll[] = {{0, 0, w, h, {0, 0, 0, 128}, false},
                            {3, 2, w - 3.0f, h - 2.0f, {10, 20, 30, 200}, false},
                            {0, 0, w, h, {10, 20, 30, 0}, false}};
    int differing = 0;
    for (std::size_t scene = 0; scene < scenes.size(); ++scene) {
        for (const Part& last : overAll) {
            Texture* deferred = Pattern(w, h, 5);
            Texture* copied = Pattern(w, h, 5);
            ASSERT_TRUE(deferred->DeferCopyOf(*source));
            ASSERT_TRUE(copied->SetPixels32(source->Pixels32()));
            for (Texture* target : {deferred, copied}) {
                for (const Part& part : scenes[scene])
                    DrawQuad(*target, part.x0, part.y0, part.x1, part.y1, part.colour,
                             part.textured ? picture : nullptr);
                DrawQuad(*target, last.x0, last.y0, last.x1, last.y1, last.colour, nullptr);
                // And a part over the layer, as the panel over its dark layer.
                DrawQuad(*target, 5, 5, 20, 12, half, picture);
            }
            if (!SameBytes(*deferred, *copied) && ++differing < 4)
                ADD_FAILURE() << "scene " << scene << ", last colour " << RenderTests::Describe(last.colour);
        }
    }
    EXPECT_EQ(differing, 0);
}

// The frame's overlays may leave the screen to take another picture's pixels; once drawn, the
// screen holds them itself, so the other picture may go.
TEST_F(DeferredCopyTest, ADrawnFrameLeavesTheScreenItsOwnPixels) {
    MakeCamera(6, 4);
    Texture* still = Pattern(6, 4, 40);
    const std::vector<Color32> expected = still->Pixels32();
    const int overlay =
        host->Draw().AddOverlay(0, [still](Engine::RenderTarget& screen) { screen.DeferCopyOf(*still); });
    host->Step(0.1f);
    Engine::RenderTarget& screen = host->Draw().ScreenBuffer();
    EXPECT_EQ(screen.DeferredSource(), nullptr);
    host->Draw().RemoveOverlay(overlay);
    still->Fill({0, 0, 0, 0});
    EXPECT_EQ(screen.Pixels32(), expected);
}

} // namespace
