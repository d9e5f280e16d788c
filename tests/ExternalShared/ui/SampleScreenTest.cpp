// The sample screen drawn headless, as a player would see it, and played with.

#include "UiFrameworkSupport.h"
#include "support/TestOutput.h"

#include "Engine/render/ImageCodec.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/ui/scroll/ScrollRectElement.h"
#include "support/CountingAllocator.h"
#include "tools/interface_demo/SampleScreen.h"

#include <filesystem>

namespace UiFrameworkTests {
namespace {

class SampleScreenTest : public UiFrameworkTest {
protected:
    Engine::Color32 Pixel(int x, int y) { return host->Draw().ScreenBuffer().GetPixel32(x, y); }
};

TEST_F(SampleScreenTest, TheScreenDrawsItsPanelPictureTimerButtonAndRanking) {
    InterfaceDemo::SampleScreen screen = InterfaceDemo::SampleScreen::Build();
    Frames(24);
    const std::filesystem::path file = TestSupport::OutputPath("quabb_interface_sample.png");
    ASSERT_TRUE(Engine::WritePng(host->Draw().ScreenBuffer(), file.string()));
    EXPECT_FALSE(screen.panel->isTransforming());
    EXPECT_EQ(Pixel(20, 20), (Engine::Color32{31, 41, 71, 255})); // the backdrop
    const Engine::Color32 body = Pixel(103 + 40 + 120, 84 + 250 + 120); // the runner's middle
    EXPECT_GT(body.g, 150);
    EXPECT_LT(body.r, 100);
    const Engine::Color32 button = Pixel(103 + 230 + 20, 84 + 40 + 20);
    EXPECT_GT(button.g, 150);
    // The ranking lends its ten views to the rows in sight.
    int used = 0;
    for (const auto& row : screen.ranking->Container) used += row->uiItem() ? 1 : 0;
    EXPECT_EQ(used, 10);
    // Rows lie inside the list, each view showing its own row.
    for (const auto& row : screen.ranking->Container) {
        if (!row->uiItem()) continue;
        Engine::Vector3 corners[4];
        row->uiItem()->Rect()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 843.0f, 0.5f);
        EXPECT_NEAR(corners[2].x, 843.0f + 420.0f, 0.5f);
    }
}

TEST_F(SampleScreenTest, ATapOnPlayClicksAndADragScrollsTheRanking) {
    InterfaceDemo::SampleScreen screen = InterfaceDemo::SampleScreen::Build();
    int clicks = 0;
    screen.play->AddClickListener([&] { ++clicks; });
    Frames(24);
    touches.Tap({103 + 350, 84 + 85});
    EXPECT_EQ(clicks, 1);
    const float before = screen.ranking->VerticalNormalizedPosition();
    touches.Drag({1050, 300}, {1050, 600}, 6);
    touches.Step(4);
    EXPECT_LT(screen.ranking->VerticalNormalizedPosition(), before);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SampleScreenTest, SteadyFramesOfTheScreenAllocateNothing) {
    InterfaceDemo::SampleScreen screen = InterfaceDemo::SampleScreen::Build();
    Frames(24);
    // Past the ranking's once-a-second check too.
    Frames(2, 0.6f);
    TestSupport::AllocationScope scope;
    Frames(3, 0.6f);
    // The timer and the marker move every frame, as the game's timer does.
    for (int i = 0; i < 3; ++i) {
        screen.Animate(0.5f + 0.01f * static_cast<float>(i));
        Frame();
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_FALSE(screen.panel->isTransforming());
}

} // namespace
} // namespace UiFrameworkTests
