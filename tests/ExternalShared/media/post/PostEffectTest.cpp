#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/DrawGeometry.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Screen.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/post/PostEffectManager.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "support/TestOutput.h"
#include <algorithm>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <string>

using Engine::Color32;
using Engine::SceneObject;

namespace {

class PostEffectTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        Engine::Screen::SetSize(320, 180);
        PostEffectManager::RegisterTemplate();
        // A sharp scene: white bars on blue, seen by the main camera.
        SceneObject* cameraObject = SceneObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        game = cameraObject->AddComponent<Engine::Camera>();
        game->SetOrthographic(true);
        game->SetOrthographicSize(5.0f);
        game->SetBackgroundColor(Engine::Color{0.1f, 0.2f, 0.6f, 1.0f});
        game->SetMain(true);
        Engine::Texture* white = Engine::Texture::Create(8, 8);
        white->Fill({255, 255, 255, 255});
        white->Apply();
        Engine::Sprite* bar = Engine::Sprite::Create(white, {0, 0, 8, 8}, {0.5f, 0.5f}, 8.0f);
        for (int i = 0; i < 6; ++i) {
            SceneObject* object = SceneObject::Create("Bar");
            object->GetTransform().SetPosition({-7.5f + 3.0f * static_cast<float>(i), 0.0f, 0.0f});
            object->GetTransform().SetLocalScale({0.6f, 8.0f, 1.0f});
            object->AddComponent<Engine::SpriteDrawer>(bar);
        }
        manager = PostEffectManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    Color32 ScreenAt(int x, int y) { return host->Draw().ScreenBuffer().GetPixel32(x, y); }

    // `picture` (or none) in `colour` over the whole of `target`, by the default blend.
    static void DrawOverAll(Engine::RenderTarget& target, const Engine::Texture* picture, Color32 colour) {
        Engine::DrawGeometry quad;
        const float w = static_cast<float>(target.Width()), h = static_cast<float>(target.Height());
        quad.AddQuad({Engine::Vector3{0.0f, 0.0f, 0.0f}, {w, 0.0f, 0.0f}, {w, h, 0.0f}, {0.0f, h, 0.0f}},
                     {Engine::Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, colour);
        Engine::Drawing& drawing = Engine::Host::Current().Draw();
        drawing.DrawPixels(target, quad, &drawing.DefaultMaterial(), 0, nullptr, picture);
    }

    Engine::Camera* game = nullptr;
    PostEffectManager* manager = nullptr;
};

TEST_F(PostEffectTest, ShowCapturesAtTheEndOfTheFrameAndFadesInWhilePaused) {
    host->SetTimeScale(0.0f);
    PostEffectManager::Show();
    // Nothing is captured before the frame has been drawn.
    EXPECT_TRUE(game->Enabled());
    EXPECT_EQ(PostEffectManager::SourceTexture(), nullptr);
    host->Step(0.1f);
    EXPECT_FALSE(game->Enabled());
    EXPECT_TRUE(manager->RenderCamera.Get()->Enabled());
    EXPECT_TRUE(manager->CanvasGO.Get()->OwnActive());
    ASSERT_NE(PostEffectManager::SourceTexture(), nullptr);
    EXPECT_EQ(PostEffectManager::SourceTexture()->Width(), 160);
    ASSERT_NE(PostEffectManager::TargetTexture(), nullptr);
    EXPECT_EQ(PostEffectManager::TargetTexture()->Width(), 320 >> manager->PanelSettings.downsample);
    EXPECT_EQ(manager->BackgroundTextures[1].alpha, 0.0f);
    EXPECT_TRUE(manager->BackgroundTextures[0].active);

    // Time scale 0, and the fade still runs on real time.
    host->Step(0.1f);
    EXPECT_NEAR(manager->BackgroundTextures[1].alpha, 1.0f / 3.0f, 1e-4f);
    host->Step(0.1f);
    host->Step(0.1f);
    EXPECT_FLOAT_EQ(manager->BackgroundTextures[1].alpha, 1.0f);
    EXPECT_FALSE(manager->BackgroundTextures[0].active);
    EXPECT_EQ(PostEffectManager::SourceTexture(), nullptr);
    EXPECT_FALSE(manager->FadingIn());
    EXPECT_FALSE(game->Enabled());
}

TEST_F(PostEffectTest, HideRestoresTheCamerasAndFadesOut) {
    PostEffectManager::Show();
    Steps(5, 0.1f);
    host->SetTimeScale(0.0f);
    PostEffectManager::Hide();
    EXPECT_TRUE(game->Enabled());
    EXPECT_TRUE(manager->FadingOut());
    host->Step(0.15f);
    EXPECT_NEAR(manager->BackgroundTextures[1].alpha, 0.5f, 1e-4f);
    Steps(5, 0.1f);
    EXPECT_FALSE(manager->FadingOut());
    EXPECT_FALSE(manager->CanvasGO.Get()->OwnActive());
    EXPECT_FALSE(manager->RenderCamera.Get()->Enabled());
    EXPECT_EQ(PostEffectManager::TargetTexture(), nullptr);
    for (const auto& image : manager->BackgroundTextures)
        EXPECT_FALSE(image.active);
    EXPECT_TRUE(game->Enabled());
}

TEST_F(PostEffectTest, EdgeCases) {
    // Hide before the capture has run: cameras stay live and nothing is captured.
    PostEffectManager::Show();
    PostEffectManager::Hide();
    Steps(8, 0.1f);
    EXPECT_TRUE(game->Enabled());
    EXPECT_EQ(PostEffectManager::SourceTexture(), nullptr);
    EXPECT_FALSE(manager->CanvasGO.Get()->OwnActive());

    // Show twice: the second capture releases the first one's textures.
    PostEffectManager::Show();
    host->Step(0.1f);
    const std::size_t pooled = host->Draw().TemporaryCount();
    game->SetEnabled(true);
    PostEffectManager::Show();
    host->Step(0.1f);
    EXPECT_EQ(host->Draw().TemporaryCount(), pooled);
    EXPECT_FALSE(game->Enabled());

    // Show during the fade-out ends it at once and starts over.
    Steps(4, 0.1f);
    PostEffectManager::Hide();
    host->Step(0.1f);
    PostEffectManager::Show();
    EXPECT_FALSE(manager->FadingOut());
    host->Step(0.1f);
    EXPECT_FALSE(game->Enabled());
    EXPECT_TRUE(manager->CanvasGO.Get()->OwnActive());

    // A missing camera is skipped.
    manager->DisableCameras.emplace_back(nullptr);
    manager->SetSourceCamera(nullptr);
    manager->StartBlur();
    host->Step(0.1f);

    // The black layer.
    manager->ShowBlackScreen();
    host->Step(0.1f);
    EXPECT_EQ(ScreenAt(10, 10), (Color32{0, 0, 0, 255}));
    manager->HideBlackScreen();
    EXPECT_FALSE(manager->BlackCanvas.Get()->OwnActive());
}

// Once faded in, the still is scaled to the screen once and copied on every frame after; the
// frames must show what drawing the blurred picture over the screen shows, and a new capture
// (of a scene that has moved) must replace the scaled still, even in the same pooled texture.
TEST_F(PostEffectTest, TheStandingBackdropShowsTheBlurredPictureAndFollowsANewCapture) {
    const auto drawnDirectly = [this] {
        Engine::RenderTarget& screen = host->Draw().ScreenBuffer();
        Engine::RenderTarget* expected = Engine::RenderTarget::Create(screen.Width(), screen.Height());
        DrawOverAll(*expected, PostEffectManager::TargetTexture(), {255, 255, 255, 255});
        const bool same =
            std::equal(expected->Data(), expected->Data() + screen.Width() * screen.Height(), screen.Data());
        Engine::DestroyNow(expected);
        return same;
    };
    PostEffectManager::Show();
    Steps(6, 0.1f);
    ASSERT_NE(PostEffectManager::TargetTexture(), nullptr);
    EXPECT_TRUE(drawnDirectly());
    const std::vector<Color32> first(host->Draw().ScreenBuffer().Data(),
                                     host->Draw().ScreenBuffer().Data() + 320 * 180);
    host->Step(0.1f);
    EXPECT_TRUE(drawnDirectly());

    // The bars move while the backdrop is hidden; the next capture sees them elsewhere.
    PostEffectManager::Hide();
    Steps(8, 0.1f);
    game->GetTransform().SetPosition({1.5f, 0.0f, -10.0f});
    host->Step(0.1f);
    PostEffectManager::Show();
    Steps(6, 0.1f);
    EXPECT_TRUE(drawnDirectly());
    EXPECT_FALSE(std::equal(first.begin(), first.end(), host->Draw().ScreenBuffer().Data()));
}

// A dark layer over the whole screen, as a panel puts over the game, over the standing still:
// every frame must be the blurred picture drawn over the screen and then the layer.
TEST_F(PostEffectTest, ADarkLayerOverTheStandingBackdropGivesTheStillThenTheLayer) {
    const auto layer = [](Engine::RenderTarget& target) { DrawOverAll(target, nullptr, {10, 20, 30, 150}); };
    PostEffectManager::Show();
    Steps(6, 0.1f);
    ASSERT_NE(PostEffectManager::TargetTexture(), nullptr);
    host->Draw().AddOverlay(0, layer);
    for (int frame = 0; frame < 2; ++frame) {
        host->Step(0.1f);
        Engine::RenderTarget& screen = host->Draw().ScreenBuffer();
        Engine::RenderTarget* expected = Engine::RenderTarget::Create(screen.Width(), screen.Height());
        DrawOverAll(*expected, PostEffectManager::TargetTexture(), {255, 255, 255, 255});
        layer(*expected);
        EXPECT_TRUE(
            std::equal(expected->Data(), expected->Data() + screen.Width() * screen.Height(), screen.Data()))
            << "frame " << frame;
        Engine::DestroyNow(expected);
    }
}

TEST_F(PostEffectTest, BlurredBackdropBehindAPanel) {
    host->Step(0.1f);
    // The sharp frame: a bar edge goes from blue to white within one pixel.
    const int y = 90;
    int edge = -1;
    for (int x = 1; x < 160; ++x) {
        if (ScreenAt(x - 1, y).r < 60 && ScreenAt(x, y).r > 200) {
            edge = x;
            break;
        }
    }
    ASSERT_GT(edge, 0);

    // A panel-sized black area drawn as the interface would, over the backdrop.
    const int panel = host->Draw().AddOverlay(0, [](Engine::RenderTarget& screen) {
        Engine::DrawGeometry quad;
        quad.AddQuad({Engine::Vector3{80.0f, 40.0f, 0.0f},
                      {240.0f, 40.0f, 0.0f},
                      {240.0f, 140.0f, 0.0f},
                      {80.0f, 140.0f, 0.0f}},
                     {Engine::Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 0, 255});
        Engine::Drawing& drawing = Engine::Host::Current().Draw();
        drawing.DrawPixels(screen, quad, &drawing.DefaultMaterial());
    });
    (void)panel;
    PostEffectManager::Show();
    Steps(6, 0.1f);
    // Blurred: across the old edge the backdrop steps through values in between.
    int between = 0;
    for (int x = edge - 4; x <= edge + 4; ++x) {
        const int r = ScreenAt(x, y).r;
        if (r > 60 && r < 200) ++between;
    }
    EXPECT_GE(between, 3);
    EXPECT_EQ(ScreenAt(160, 90), (Color32{0, 0, 0, 255}));

    EXPECT_TRUE(
        Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath("post_effect_backdrop.png")));
}

} // namespace
