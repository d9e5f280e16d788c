// The sky strip made from its four layers: the gradient behind, the clouds and hills laid over
// it by their alpha at their rows, and the ground below the hills in their own colour.

#include "Scripts/pictures/SkyStrip.h"
#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace GameTests {
namespace {

using Quabb::SkyStrip;

std::vector<std::uint8_t> Uniform(int width, int height, Engine::Color32 c) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return TestSupport::PngOf(width, height, rgba);
}

constexpr Engine::Color32 kGradient{70, 160, 250, 255};
constexpr Engine::Color32 kClear{0, 0, 0, 0};
// Where nothing of a hill layer is solid, its ground takes this.
constexpr Engine::Color32 kGroundFallback{120, 190, 90, 255};

// The four layer files, held for the strip to read.
struct LayerFiles {
    std::vector<std::uint8_t> gradient, clouds, far, near;
    SkyStrip::Layers Layers() const { return {gradient, clouds, far, near}; }
};

LayerFiles LayersOf(Engine::Color32 clouds, Engine::Color32 far, Engine::Color32 near) {
    return {Uniform(1, 8, kGradient), Uniform(32, 8, clouds), Uniform(32, 8, far), Uniform(32, 8, near)};
}

std::uint8_t Over(int over, int base, int alpha) {
    return static_cast<std::uint8_t>((over * alpha + base * (255 - alpha) + 127) / 255);
}

TEST(SkyStripTest, TheLayersLieOverTheGradientAtTheirRows) {
    // At 64 texels a side the near hills take rows 9 to 24 with their ground below, the far
    // hills rows 15 to 30 (their ground from row 9), the clouds rows 38 to 53.
    constexpr int kSize = 64;
    constexpr Engine::Color32 kNear{60, 150, 60, 255}, kFar{100, 180, 140, 255}, kCloud{255, 255, 255, 128};
    const Engine::Color32 veiled{Over(255, kGradient.r, 128), Over(255, kGradient.g, 128),
                                 Over(255, kGradient.b, 128), 255};
    struct Case {
        const char* what;
        LayerFiles layers;
        std::vector<std::pair<int, Engine::Color32>> rows; // a row from the bottom and its colour
    };
    const Case cases[] = {
        {"clear layers",
         LayersOf(kClear, kClear, kClear),
         {{0, kGroundFallback}, {14, kGroundFallback}, {15, kGradient}, {45, kGradient}, {63, kGradient}}},
        {"solid hills",
         LayersOf(kClear, kFar, kNear),
         {{0, kNear}, {8, kNear}, {9, kNear}, {24, kNear}, {25, kFar}, {30, kFar}, {31, kGradient}}},
        {"half-clear clouds",
         LayersOf(kCloud, kClear, kClear),
         {{37, kGradient}, {38, veiled}, {53, veiled}, {54, kGradient}}},
    };
    for (const Case& c : cases) {
        const auto strip = SkyStrip::Make(c.layers.Layers(), kSize);
        ASSERT_TRUE(strip) << c.what;
        ASSERT_EQ(strip->width, kSize);
        ASSERT_EQ(strip->height, kSize);
        for (const auto& [row, colour] : c.rows) {
            for (int x : {0, kSize / 2, kSize - 1}) {
                EXPECT_EQ(strip->texels[static_cast<std::size_t>(row * kSize + x)], colour)
                    << c.what << ": row " << row << ", column " << x;
            }
        }
    }
}

TEST(SkyStripTest, ADamagedLayerOrNoSizeGivesNoStrip) {
    LayerFiles damaged = LayersOf(kClear, kClear, kClear);
    damaged.clouds.resize(damaged.clouds.size() / 2);
    EXPECT_FALSE(SkyStrip::Make(damaged.Layers(), 64));
    const LayerFiles whole = LayersOf(kClear, kClear, kClear);
    EXPECT_FALSE(SkyStrip::Make(whole.Layers(), 0));
    EXPECT_TRUE(SkyStrip::Make(whole.Layers(), 1));
}

} // namespace
} // namespace GameTests
