// The runtime image with real content-bundle pictures, through the atlas and on its own.

#include "ExternalShared/media/BundleFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/ui/OverlayCanvas.h"
#include "ExternalShared/ui/image/RuntimeImage.h"

#include <memory>

namespace UiFrameworkTests {
namespace {

// Writes small solid-colour PNGs into a bundle and checks how a runtime image gets, sizes, shows
// and releases a picture read from it. The fixture starts a host for each test, Image puts an
// image on the overlay canvas with or without the atlas, and Frames steps the host so that loads
// and fades can move on. A picture is therefore expected after a few frames, not straight after
// the request. The last test follows a texture from its first decode through its release to a
// second decode.
std::vector<std::uint8_t> SolidPng(int width, int height, Engine::Color32 colour) {
    Engine::Texture* texture = Engine::Texture::Create(width, height, "fixture");
    texture->Fill(colour);
    std::vector<std::uint8_t> bytes = Engine::EncodePng(*texture);
    Engine::DestroyNow(texture);
    return bytes;
}

class RuntimeImageBundleTest : public MediaTests::BundleTest {
protected:
    // The host and the bundle must both exist before a test calls Image, which takes a canvas and
    // a reference into that bundle.
    void SetUp() override {
        MediaTests::BundleTest::SetUp();
        host = std::make_unique<Engine::Host>();
        host->Draw().SetScreenSize(1366, 768);
        // The broken picture keeps its size header, so the bundle takes it, but does not decode.
        std::vector<std::uint8_t> broken = SolidPng(8, 8, {10, 20, 30, 255});
        // A PNG has an 8-byte signature and a 25-byte IHDR chunk, so 40 bytes keep the size but
        // just 7 bytes of what follows, too few for another whole chunk.
        broken.resize(40);
        WriteBundle({{"Pictures/Star.png", SolidPng(16, 8, {250, 200, 40, 255})}, {"Pictures/Broken.png", broken}});
    }
    void TearDown() override {
        // The host goes before the base fixture is torn down, the reverse of the order in SetUp.
        host.reset();
        MediaTests::BundleTest::TearDown();
    }
    Vexo::UI::RuntimeImage* Image(bool atlas) {
        Engine::Surface* canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
        Engine::SceneObject* object = Engine::SceneObject::Create("Star", canvas->GetTransform(), Engine::TransformKind::Rect);
        // The object stays inactive until the atlas choice and the picture are set, so the image
        // first wakes with both in place.
        object->SetActive(false);
        auto* image = object->AddComponent<Vexo::UI::RuntimeImage>();
        image->UseAtlas(atlas);
        image->textureObj(Reference("Pictures/Star.png"));
        object->SetActive(true);
        return image;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Step(1.0f / 60.0f);
    }
    std::unique_ptr<Engine::Host> host;
};

TEST_F(RuntimeImageBundleTest, APictureOfItsOwnArrivesThroughTheBundlesLoads) {
    Vexo::UI::RuntimeImage* image = Image(false);
    Frames(3);
    ASSERT_TRUE(image->HasPicture());
    ASSERT_NE(image->MainTexture(), nullptr);
    EXPECT_EQ(image->MainTexture()->Width(), 16);
    // The fade counts from the request, so it ends 0.15 s after it whenever the picture came.
    Frames(10);
    // Three and ten frames make 13/60 s, about 0.217 s, which is past the end of the fade.
    EXPECT_FLOAT_EQ(image->internalAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(image->PreferredSize(0), 16.0f);
    image->SetNativeSize();
    EXPECT_EQ(image->Owner().GetRectangleTransform()->SizeDelta(), (Engine::Vector2{16.0f, 8.0f}));
}

TEST_F(RuntimeImageBundleTest, ThePreferredSizeIsTheManifestSpritesBeforeThePictureArrives) {
    for (const bool atlas : {true, false}) {
        SCOPED_TRACE(atlas);
        Vexo::UI::RuntimeImage* image = Image(atlas);
        // No frame has run since this image was made. In the second pass the first image already
        // shows the same picture through the atlas, yet an image with its own picture still has to
        // wait.
        ASSERT_FALSE(image->HasPicture());
        EXPECT_FLOAT_EQ(image->PreferredSize(0), 16.0f);
        EXPECT_FLOAT_EQ(image->PreferredSize(1), 8.0f);
        Frames(3);
        ASSERT_TRUE(image->HasPicture());
        EXPECT_FLOAT_EQ(image->PreferredSize(1), 8.0f);
    }
}

TEST_F(RuntimeImageBundleTest, AFailedPictureOfItsOwnClearsTheOldOneInsteadOfShowingItInTheNewShape) {
    Vexo::UI::RuntimeImage* image = Image(false);
    Frames(3);
    ASSERT_TRUE(image->HasPicture());
    // The image still holds the star here, so the null texture below shows that the failed load
    // replaced it.
    image->textureObj(Reference("Pictures/Broken.png"));
    Frames(3);
    EXPECT_FALSE(image->HasPicture());
    EXPECT_EQ(image->MainTexture(), nullptr);
}

TEST_F(RuntimeImageBundleTest, AnAtlasPictureSharesTheCanvasTextureAndFadesIn) {
    Vexo::UI::RuntimeImage* image = Image(true);
    Frames(3);
    ASSERT_TRUE(image->HasPicture());
    // Three frames are 0.05 s, so the fade is still running; with the next twelve it is 0.25 s and
    // over.
    EXPECT_LT(image->internalAlpha(), 1.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(image->internalAlpha(), 1.0f);
    ASSERT_NE(image->MainTexture(), nullptr);
    const Engine::Texture& atlas = *image->MainTexture();
    EXPECT_EQ(atlas.Width(), Vexo::RuntimeAtlas::MinTextureSize) << "sized to the one small picture";
    // The uv width is a share of the whole atlas, so multiplying by the atlas width gives back the
    // picture's 16 texels.
    EXPECT_EQ(image->uvRect().width * static_cast<float>(atlas.Width()), 16.0f)
        << "the picture's part of the shared atlas texture";
    EXPECT_EQ(image->Renderer().Vertices().size(), 4u);
}

TEST_F(RuntimeImageBundleTest, APictureOfItsOwnIsLetGoOnceItsImageIsGoneAndComesBackTheSame) {
    Vexo::UI::RuntimeImage* image = Image(false);
    Frames(3);
    ASSERT_TRUE(image->HasPicture());
    // The reference does not keep the texture alive: it tests false once the texture is destroyed,
    // which is checked further down.
    const Engine::Ref<Engine::Texture> first = image->MainTexture();
    ASSERT_TRUE(first);
    // The pixels are copied now because the texture they come from will be gone at the comparison.
    const std::vector<Engine::Color32> pixels = first->Pixels32();
    EXPECT_EQ(Vexo::VexoBundle::ReleaseUnheld(), 0) << "a living image holds its picture";

    // The image goes within the next frame; after that ReleaseUnheld finds one picture without a
    // holder. One more frame passes before the reference is expected to be empty.
    Engine::Destroy(&image->Owner());
    Frames(1);
    EXPECT_EQ(Vexo::VexoBundle::ReleaseUnheld(), 1);
    Frames(1);
    EXPECT_FALSE(first) << "nothing holds the decoded picture any more";

    Vexo::UI::RuntimeImage* back = Image(false);
    Frames(3);
    ASSERT_TRUE(back->HasPicture());
    ASSERT_NE(back->MainTexture(), nullptr);
    EXPECT_EQ(back->MainTexture()->Pixels32(), pixels) << "decoded again, the same pixels";
    EXPECT_EQ(back->Renderer().Vertices().size(), 4u);
}

} // namespace
} // namespace UiFrameworkTests
