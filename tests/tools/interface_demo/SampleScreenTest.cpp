#include "tools/interface_demo/SampleScreen.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SampleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<Engine::Host>();
        host->Draw().SetScreenSize(1366, 768);
    }
    void TearDown() override {
        std::vector<std::shared_ptr<Vexo::RuntimeAtlas>> atlases;
        for (const auto& entry : Vexo::RuntimeAtlas::Atlases())
            atlases.push_back(entry.second);
        for (const auto& atlas : atlases)
            atlas->Destroy();
        host.reset();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            host->Step(1.0f / 60.0f);
    }
    // The longest run of rows, down the ranking's middle, that shows the list's bare
    // background: the gap between two row pictures is a few pixels, a missing row is a band.
    int LongestBareRun() const {
        const Engine::Texture& screen = host->Draw().ScreenBuffer();
        int longest = 0, run = 0;
        for (int y = 0; y < screen.Height(); ++y) {
            const Engine::Color32 c = screen.GetPixel32(1053, y);
            const bool bare = c.r == 20 && c.g == 26 && c.b == 46;
            run = bare ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    std::unique_ptr<Engine::Host> host;
};

TEST_F(SampleScreenTest, TheRankingHasARowInEveryBandAfterADrag) {
    InterfaceDemo::SampleScreen::Build();
    Step(60);
    ASSERT_LT(LongestBareRun(), 12) << "rows are missing before any drag";
    // Half a row up, so eleven rows show at once, then let go.
    const Engine::Vector2 start{1053.0f, 400.0f};
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Pressed, start);
    Step(1);
    for (int i = 1; i <= 10; ++i) {
        Engine::Input::QueueTouch(0, Engine::TouchPhase::Moving,
                                  {start.x, start.y + 3.0f * static_cast<float>(i)});
        Step(1);
    }
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Released, {start.x, start.y + 30.0f});
    Step(120);
    EXPECT_LT(LongestBareRun(), 12) << "an empty band after the drag";
}

} // namespace
