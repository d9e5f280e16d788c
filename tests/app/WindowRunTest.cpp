// The game in a real window (a desktop, or the virtual display CI starts): the mouse is the
// player's finger. Skipped without a display.

#include "AppFixture.h"

#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/window/Window.h"
#include "Scripts/app/GameController.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/ActionbarGUIButtonBase.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"
#include "app/AutoPlayer.h"

#include "support/DisplayLibraries.h"

#include <SDL.h>

namespace AppTests {
namespace {

using Quabb::PlayerController;

// Drives the game through a real window: each WindowFrame pumps the window's events, steps the app
// and presents the screen buffer, so a click pushed into SDL's queue can reach the game only in a
// later frame. One test plays until the character needs another form and clicks that form's button
// on the action bar; the other boots to the main menu and clicks the selected map's button. Both
// work out the button's position at run time and judge the click by the state reached within a
// bounded number of frames.
class WindowRunTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!Engine::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
        TestSupport::KeepDisplayLibrariesLoaded();
        UseGameScenes();
        ASSERT_TRUE(window.Open(*host, "Quabb test")) << "the window did not open";
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp skipped or failed, so a game may not exist
        // here. It is released while the window and the host are still there.
        if (Quabb::GameController* game = Quabb::AppController::CurrentGame()) game->Release();
        window.Close();
        AppTest::TearDown();
    }
    // A frame as the launcher runs it: the window's events, the step, the picture shown.
    void WindowFrame() {
        // If PumpEvents returns false, the frame ends here, unstepped and unshown, but the
        // assertion leaves only this helper and the calling loop goes on.
        ASSERT_TRUE(window.PumpEvents(*host));
        Step();
        window.Present(host->Draw().ScreenBuffer());
    }
    // A left click at a point of the screen (engine pixels, from the bottom left).
    void Click(Engine::Vector2 at) {
        const int x = static_cast<int>(at.x);
        // SDL counts rows down from the top, so y = 0 becomes kDefaultHeight - 1, the bottom row.
        const int y = Engine::Window::kDefaultHeight - 1 - static_cast<int>(at.y);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            event.button.timestamp = SDL_GetTicks();
            SDL_PushEvent(&event);
        }
    }

    static bool InScene(std::string_view name) {
        return Engine::Scenes::Active().Name() == name && !LoadingHandler::IsLoading();
    }

    Engine::Window window;
};

TEST_F(WindowRunTest, AMouseClickOnTheActionBarChangesTheFormInTheAir) {
    PlayerController& player = Play(2);
    std::optional<Quabb::PlayerForms> wanted;
    for (int frame = 0; frame < 4000 && !wanted; ++frame) {
        WindowFrame();
        wanted = Quabb::FormForNextPlatform(player);
    }
    ASSERT_TRUE(wanted) << "the character never needed another form";
    Quabb::UI::ActionbarGUI* bar = Quabb::UI::ActionbarGUI::currentGUI();
    ASSERT_NE(bar, nullptr);
    BufferedList<Quabb::PlayerForms> forms(1);
    forms.Add(*wanted);
    Quabb::UI::ActionbarGUIButtonBase* button = bar->GetFirstButton(forms);
    ASSERT_NE(button, nullptr);
    Engine::Vector3 corners[4];
    // Corners 0 and 2 are taken as opposite ones, so their average is the button's centre: (100,
    // 20) and (180, 60) give (140, 40).
    button->Owner().GetRectangleTransform()->GetWorldCorners(corners);
    Click({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    for (int frame = 0; frame < 3 && player.currentPlayerForm != *wanted; ++frame)
        WindowFrame();
    EXPECT_EQ(player.currentPlayerForm, *wanted);
}

TEST_F(WindowRunTest, AMouseClickOnTheCurrentMapsButtonStartsIt) {
    host->Boot();
    for (int frame = 0; frame < 64 * 30 && !InScene("MainMenu"); ++frame)
        WindowFrame();
    ASSERT_TRUE(InScene("MainMenu"));
    for (int frame = 0; frame < 90; ++frame)
        WindowFrame();
    Quabb::MainMenuController* menu = Quabb::MainMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    Quabb::MapSelectorButtonBase* button = menu->currentlySelectedButton.Get();
    ASSERT_NE(button, nullptr);
    // This button is placed by its world position, so the camera has to turn that into the screen
    // point Click expects.
    const Engine::Vector3 at = menu->Cam.Get()->ScreenPointOf(button->GetTransform().Position());
    Click({at.x, at.y});
    for (int frame = 0; frame < 64 * 10 && !InScene("GameScene"); ++frame)
        WindowFrame();
    EXPECT_TRUE(InScene("GameScene")) << "the click did not start the map";
}

} // namespace
} // namespace AppTests
