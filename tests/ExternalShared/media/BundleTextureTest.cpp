// Bundle pictures decoded into textures of the running host.

#include "BundleFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/ImageCodec.h"
#include "ExternalShared/media/VexoBundleTextures.h"

namespace MediaTests {

using TextureRef = Engine::Ref<Engine::Texture>;

namespace {
// A 3 x 2 picture: the top row red, the bottom row blue, as PNG bytes.
std::vector<std::uint8_t> TwoRowPng() {
    Engine::Texture* texture = Engine::Texture::Create(3, 2, "fixture");
    for (int x = 0; x < 3; ++x) {
        texture->SetPixel32(x, 0, {0, 0, 255, 255}); // bottom row
        texture->SetPixel32(x, 1, {255, 0, 0, 255}); // top row
    }
    // The encoded bytes are a copy of their own, so the texture can be destroyed at once and only
    // the bundle's texture is left for the tests.
    std::vector<std::uint8_t> bytes = Engine::EncodePng(*texture);
    Engine::DestroyNow(texture);
    return bytes;
}
} // namespace

class BundleTextureTest : public BundleTest {
protected:
    // Created with the fixture, before SetUp runs, and, as a member of the derived class,
    // destroyed before the members of the bundle fixture.
    std::unique_ptr<Engine::Host> host = std::make_unique<Engine::Host>();
};

TEST_F(BundleTextureTest, PictureDecodesIntoATextureTheRightWayUp) {
    WriteBundle({{"Pictures/A.png", TwoRowPng()}});
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    const auto texture = a.Bundle()->LoadAsset<TextureRef>(a);
    // Two things can be empty: the load result, when loading failed, and the reference inside it,
    // when the texture is gone.
    ASSERT_TRUE(texture && *texture);
    EXPECT_EQ((*texture)->Width(), 3);
    EXPECT_EQ((*texture)->Height(), 2);
    // Row 1 is the top row and must be red. A decoder that kept the file's top-first row order
    // would swap these two colours.
    EXPECT_EQ((*texture)->GetPixel32(1, 1), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ((*texture)->GetPixel32(1, 0), (Engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(a.Bundle()->LoadAsset<TextureRef>(a), texture) << "decoded once per key";
    // The picture's sprite geometry agrees with the texture.
    EXPECT_EQ(a.Manifest()->Sprite->rect, (Engine::Rect{0, 0, 3, 2}));
}

TEST_F(BundleTextureTest, BytesThatDoNotDecodeGiveNone) {
    // The header is enough for the bundle to be built with an entry, so the failure comes only
    // when the picture is decoded.
    WriteBundle({{"Pictures/Broken.png", PngHeader(8, 8)}});
    const Vexo::VexoBundleObject broken = Reference("Pictures/Broken.png");
    EXPECT_FALSE(broken.Bundle()->LoadAsset<TextureRef>(broken));
    EXPECT_TRUE(Engine::Log::Contains("Pictures/Broken.png does not decode", Engine::LogLevel::Error));
}

TEST_F(BundleTextureTest, TextureOfAnEndedHostIsLoadedAgain) {
    WriteBundle({{"Pictures/A.png", TwoRowPng()}});
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    const auto first = a.Bundle()->LoadAsset<TextureRef>(a);
    ASSERT_TRUE(first && *first);
    // The old host is ended first. Assigning the new one directly would construct it while the old
    // one was still running.
    host.reset();
    host = std::make_unique<Engine::Host>();
    EXPECT_FALSE(*first) << "the old host took its textures with it";
    // The cache may still hold the old result, whose inner reference is now empty. Loading has to
    // check that the texture is alive, not just that a record exists.
    const auto second = a.Bundle()->LoadAsset<TextureRef>(a);
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((*second)->Height(), 2);
}

} // namespace MediaTests
