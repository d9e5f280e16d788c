#include "Engine/UiTestSupport.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/ui/ClipRect.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "support/CountingAllocator.h"
#include "support/TestOutput.h"

#include <filesystem>

namespace UiTests {
namespace {

using Engine::Color;
using Engine::Color32;

class SurfaceDrawTest : public UiTest {
protected:
    // A small screen: a panel, a picture, a title and a button with its label.
    struct Screen {
        Engine::Surface* surface;
        Engine::Image* panel;
        Engine::Image* picture;
        Engine::Label* title;
        Engine::PushButton* button;
        Engine::Label* buttonLabel;
    };
    Screen Build() {
        Screen s{};
        MakeCamera(320, 180, Color{0.1f, 0.3f, 0.5f, 1.0f}); // the world behind the interface
        s.surface = MakeSurface(320, 180);
        Engine::Transform& root = s.surface->GetTransform();
        s.panel = ImageBox(root, 20, 20, 280, 140, Color{0.15f, 0.15f, 0.2f, 0.9f}, "Panel");
        Engine::Texture* checker = Engine::Texture::Create(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checker->SetPixel32(
                    x, y, ((x / 2 + y / 2) % 2) ? Color32{250, 200, 40, 255} : Color32{230, 80, 30, 255});
        checker->SetFilter(Engine::Sampling::Nearest);
        s.picture = ImageBox(s.panel->GetTransform(), 16, 16, 64, 64, Color::White(), "Picture");
        s.picture->SetSprite(Engine::Sprite::Create(checker, {0, 0, 8, 8}));
        s.title =
            Box(s.panel->GetTransform(), 96, 84, 170, 40, "Title")->Owner().AddComponent<Engine::Label>();
        s.title->SetText("Quabb <color=#ffd040>runs</color>");
        s.title->SetFontSize(24);
        s.title->SetAlignment(Engine::TextAlign::MiddleLeft);
        Engine::Image* back =
            ImageBox(s.panel->GetTransform(), 96, 20, 160, 44, Color{0.2f, 0.7f, 0.3f, 1.0f}, "Button");
        s.button = back->Owner().AddComponent<Engine::PushButton>();
        s.buttonLabel =
            Box(back->GetTransform(), 0, 0, 160, 44, "Label")->Owner().AddComponent<Engine::Label>();
        s.buttonLabel->SetText("Play");
        s.buttonLabel->SetFontSize(20);
        s.buttonLabel->SetAlignment(Engine::TextAlign::MiddleCenter);
        s.buttonLabel->SetRaycastTarget(false);
        return s;
    }
};

TEST_F(SurfaceDrawTest, AScreenWithAPictureATextAndAButtonIsDrawnOverTheWorld) {
    Screen s = Build();
    host->Step(1.0f / 60.0f);
    const Engine::Texture& shot = host->Draw().ScreenBuffer();
    const std::filesystem::path file = TestSupport::OutputPath("quabb_ui_screen.png");
    ASSERT_TRUE(Engine::WritePng(shot, file.string()));

    // The world's background outside the panel, the panel over it, the picture's squares.
    EXPECT_EQ(ScreenPixel(5, 5), (Color32{26, 77, 128, 255}));
    const Color32 panel = ScreenPixel(30, 150);
    EXPECT_LT(panel.r, 60);
    EXPECT_EQ(ScreenPixel(20 + 16 + 2, 20 + 16 + 2), (Color32{230, 80, 30, 255}));
    EXPECT_EQ(ScreenPixel(20 + 16 + 18, 20 + 16 + 2), (Color32{250, 200, 40, 255}));
    // The button's green, and light glyph pixels somewhere on its label and on the title.
    EXPECT_EQ(ScreenPixel(20 + 96 + 4, 20 + 20 + 4), (Color32{51, 179, 77, 255}));
    const auto brightIn = [&](int x0, int y0, int x1, int y1) {
        int bright = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (ScreenPixel(x, y).r > 200 && ScreenPixel(x, y).g > 200) ++bright;
        return bright;
    };
    EXPECT_GT(brightIn(20 + 96 + 50, 20 + 20 + 8, 20 + 96 + 110, 20 + 20 + 36), 20);
    EXPECT_GT(brightIn(20 + 96, 20 + 84, 20 + 96 + 170, 20 + 84 + 40), 40);
    // The tag coloured "runs" yellow: some glyph pixels are yellow rather than white.
    int yellow = 0;
    for (int y = 104; y < 144; ++y)
        for (int x = 116; x < 286; ++x) {
            const Color32 c = ScreenPixel(x, y);
            if (c.r > 200 && c.g > 150 && c.b < 120) ++yellow;
        }
    EXPECT_GT(yellow, 10);
    // Every renderer got its depth in drawing order.
    EXPECT_LT(s.panel->Depth(), s.picture->Depth());
    EXPECT_LT(s.title->Depth(), s.buttonLabel->Depth());
}

TEST_F(SurfaceDrawTest, SurfacesDrawBySortOrderThenHierarchy) {
    host->Draw().SetScreenSize(40, 20);
    Engine::Surface* high = MakeSurface(40, 20, 5, "High");
    Engine::Surface* low = MakeSurface(40, 20, 1, "Low");
    ImageBox(high->GetTransform(), 0, 0, 20, 20, Color{1, 0, 0, 1});
    ImageBox(low->GetTransform(), 0, 0, 40, 20, Color{0, 0, 1, 1});
    // Within one surface, a later sibling draws over an earlier one, and a child over its parent.
    Engine::Image* first = ImageBox(low->GetTransform(), 20, 0, 20, 20, Color{0, 1, 0, 1});
    ImageBox(first->GetTransform(), 10, 0, 10, 20, Color{1, 1, 0, 1});
    ImageBox(low->GetTransform(), 25, 0, 5, 20, Color{1, 1, 1, 1});
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(ScreenPixel(5, 5), (Color32{255, 0, 0, 255}));      // high over low
    EXPECT_EQ(ScreenPixel(22, 5), (Color32{0, 255, 0, 255}));     // child of low
    EXPECT_EQ(ScreenPixel(27, 5), (Color32{255, 255, 255, 255})); // later sibling over it
    EXPECT_EQ(ScreenPixel(35, 5), (Color32{255, 255, 0, 255}));   // grandchild over its parent

    // A nested surface that overrides the order draws in its own turn, above both.
    SceneObject* nested = SceneObject::Create("Nested", low->GetTransform(), Engine::TransformKind::Rect);
    nested->GetRectangleTransform()->SetAnchors({0, 0}, {1, 1});
    nested->GetRectangleTransform()->SetSizeDelta({0, 0});
    Engine::Surface* inner = nested->AddComponent<Engine::Surface>();
    inner->SetOverrideSorting(true);
    inner->SetSortOrder(9);
    ImageBox(nested->GetTransform(), 0, 0, 4, 20, Color{1, 0, 1, 1});
    EXPECT_EQ(inner->ScaleFactor(), low->ScaleFactor());
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(ScreenPixel(1, 5), (Color32{255, 0, 255, 255}));
    // Switching the override off puts it back into its parent's turn (under "High").
    inner->SetOverrideSorting(false);
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(ScreenPixel(1, 5), (Color32{255, 0, 0, 255}));
}

TEST_F(SurfaceDrawTest, ClipRectanglesCutTheirSubtreeAndGroupsFadeIt) {
    MakeCamera(40, 20);
    Engine::Surface* surface = MakeSurface(40, 20);
    Engine::Image* frame = ImageBox(surface->GetTransform(), 10, 0, 20, 20, Color{0, 0, 0, 0});
    frame->Owner().AddComponent<Engine::ClipRect>();
    Engine::Image* wide = ImageBox(frame->GetTransform(), -10, 0, 40, 20, Color{1, 1, 1, 1});
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(ScreenPixel(5, 5), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(ScreenPixel(15, 5), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(ScreenPixel(35, 5), (Color32{0, 0, 0, 255}));
    // Hits are cut the same way.
    EXPECT_FALSE(wide->Hit({5, 5}, nullptr));
    EXPECT_TRUE(wide->Hit({15, 5}, nullptr));

    auto* group = frame->Owner().AddComponent<Engine::InterfaceGroup>();
    group->SetAlpha(0.5f);
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(ScreenPixel(15, 5).r, 128);
    group->SetAlpha(0.0f);
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(ScreenPixel(15, 5), (Color32{0, 0, 0, 255}));
}

TEST_F(SurfaceDrawTest, SteadyFramesAllocateNothing) {
    Screen s = Build();
    for (int i = 0; i < 3; ++i)
        host->Step(1.0f / 60.0f);
    {
        TestSupport::AllocationScope scope;
        host->Ui().Rebuild();
        EXPECT_EQ(scope.Count(), 0u);
    }
    {
        TestSupport::AllocationScope scope;
        host->Draw().RenderFrame();
        EXPECT_EQ(scope.Count(), 0u);
    }
    {
        TestSupport::AllocationScope scope;
        host->Step(1.0f / 60.0f);
        EXPECT_EQ(scope.Count(), 0u);
    }
    // A changed colour rebuilds one visual with warm buffers: still nothing.
    s.picture->SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    host->Step(1.0f / 60.0f);
    s.picture->SetColor(Color::White());
    TestSupport::AllocationScope scope;
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
} // namespace UiTests
