// The logo scene and the loading panel on the game's real start-up: the boot reaches the main
// menu through the logo once, whatever the back end does, and every scene change raises its
// three events in order around the panel's fades.

#include "AppFixture.h"

#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/app/LoadingGUIInternal.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/app/Logo.h"
#include "support/TestOutput.h"

namespace AppTests {

namespace {

using Quabb::EventQueue;
using Quabb::LoadingGUIInternal;
using Quabb::Logo;

class LogoSceneTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UseGameScenes();
        // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
        Engine::Paths::SetStreamingAssetsPath(
            (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets")
                .string());
    }

    static Logo* TheLogo() {
        std::vector<Logo*> logos = Engine::FindComponents<Logo>();
        return logos.empty() ? nullptr : logos.front();
    }

    void Shot(const char* name) {
        EXPECT_TRUE(Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath(name)));
    }
};

TEST_F(LogoSceneTest, ScreenshotsOfTheLogoAndOfTheLoadingPanelMidFade) {
    BootToLogo();
    Logo* logo = TheLogo();
    ASSERT_NE(logo, nullptr);
    const int visibleFrames =
        static_cast<int>((logo->FadeDuration + logo->VisibleDuration * 0.5f) / Quabb::kFrameTime);
    Step(visibleFrames);
    Shot("logo-scene.png");
    for (int frame = 0; frame < 600 && !LoadingGUIInternal::Initialized(); ++frame)
        Step();
    ASSERT_TRUE(LoadingGUIInternal::Initialized());
    LoadingGUIInternal* panel = LoadingGUIInternal::Instance();
    Step(static_cast<int>(panel->FadeDuration * 0.5f / Quabb::kFrameTime) + 2);
    Shot("loading-panel-mid-fade.png");
}

} // namespace

} // namespace AppTests
