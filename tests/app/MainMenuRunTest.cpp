// The game's own road into the main menu and out of it: the plain start shows the menu's map
// path once the logo has passed, and a finger on a map's button starts that map.

#include "AppFixture.h"

#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Scripts/app/GameController.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/MapData.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MainMenuGUI.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"
#include "support/TestOutput.h"

namespace AppTests {
namespace {

using Quabb::AppController;
using Quabb::MainMenuController;

// Each test starts from a host that has not booted yet, so it decides itself when the logo, the
// loading scene and the menu run.
class MainMenuRunTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Engine::Scenes::Register("Logo", Quabb::BuildLogoScene);
        Engine::Scenes::Register("Loading", Quabb::BuildLoadingScene);
        // Must be added before a test calls Boot, because this wave runs ahead of the first scene.
        host->AddStartup(Engine::StartupWave::BeforeFirstScene, &Quabb::LoadingHandlerGenerated::Initialize);
    }
};

TEST_F(MainMenuRunTest, APlainStartOpensOnTheMapPathOnceTheLogoHasPassed) {
    host->Boot();
    // A fixed number of frames rather than a wait for the scene: a logo that holds the menu back
    // for longer than this fails the next check.
    Step(300);
    ASSERT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    MainMenuController* menu = MainMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(static_cast<int>(menu->MapSelectButtons.size()), Quabb::MapController::TotalMapCount());
    Quabb::UI::MainMenuGUI* panel = Quabb::UI::MainMenuGUI::currentGUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isActive());
    // Not a black frame: the sky, the path and the buttons cover the screen.
    Engine::RenderTarget& screen = host->Draw().ScreenBuffer();
    // Counts near-black pixels on a grid 16 pixels apart. At 1366x768 that is 86 columns by 48
    // rows, 4128 samples.
    int dark = 0, samples = 0;
    for (int y = 4; y < screen.Height(); y += 16)
        for (int x = 4; x < screen.Width(); x += 16, ++samples) {
            const Engine::Color32 c = screen.GetPixel32(x, y);
            // The three channels are summed, so a pure blue of 60 already counts as lit.
            if (c.r + c.g + c.b < 60) ++dark;
        }
    // Fewer than one sample in twenty may be dark: of 4128, 206 pass and 207 fail. An empty screen
    // fails too, as 0 is not below 0.
    EXPECT_LT(dark * 20, samples);
    EXPECT_TRUE(Engine::WritePng(screen, TestSupport::OutputPath("main-menu-first-start.png")));
}

TEST_F(MainMenuRunTest, AFingerOnTheSelectedMapsButtonStartsThatMap) {
    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu", 600));
    // With map 0 done the menu opens on map 1.
    Quabb::QuabbDataController::MarkLevelCompleted(0, 500, 3);
    // The menu is loaded again so that it opens with the progress just marked.
    AppController::LoadMainMenu();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Step(30);
    MainMenuController* menu = MainMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    // The single touch below depends on this: a touch on a map that is not selected only moves the
    // selection.
    ASSERT_EQ(menu->currentlySelectedButton.Get()->MapID, 1);
    EXPECT_TRUE(
        Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath("main-menu-map-1.png")));

    TouchMapButton(1);
    ASSERT_TRUE(RunUntilScene("GameScene"));
    EXPECT_EQ(AppController::CurrentLevel, 1);
    ASSERT_NE(Quabb::MapController::CurrentMapData(), nullptr);
    EXPECT_EQ(Quabb::MapController::CurrentMapData()->MapID, 1);
    EXPECT_GT(Quabb::MapController::PlatformList().Length, 0);
}

TEST_F(MainMenuRunTest, AFingerOnAnotherOpenMapHopsThereAndASecondTouchStartsIt) {
    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu", 600));
    Quabb::QuabbDataController::MarkLevelCompleted(0, 500, 3);
    AppController::LoadMainMenu();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Step(30);
    // Map 1 is selected after the reload, so this touch lands on an open map that is not the
    // selected one.
    TouchMapButton(0);
    Step(40);
    MainMenuController* menu = MainMenuController::Instance();
    ASSERT_EQ(menu->currentlySelectedButton.Get()->MapID, 0);
    // Still in the menu, which shows that the first touch did not start the map.
    EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    // The same button again, now the selected one, so this touch starts the map.
    TouchMapButton(0);
    ASSERT_TRUE(RunUntilScene("GameScene"));
    EXPECT_EQ(AppController::CurrentLevel, 0);
}

} // namespace
} // namespace AppTests
