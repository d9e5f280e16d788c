/*
 * Opens a real 64 by 48 window through SDL and checks both directions of traffic: the host's
 * screen buffer going out to the window, and SDL events coming in as engine input. Made-up events
 * are pushed onto SDL's queue, PumpEvents hands them to the host, and the next Step makes them
 * readable through Input, so an input check follows push, pump and step in that order. Pictures go
 * the other way: draw, Step, Present, then ReadShown fetches what the window holds.
 */
#include "Engine/window/Window.h"
#include "Engine/RenderTestSupport.h"

#include "support/DisplayLibraries.h"

#include <SDL.h>

namespace {

using Engine::TouchPhase;

// Needs a display (a desktop, or Xvfb); skipped without one.
class WindowTest : public RenderTests::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip here leaves SetUp and the test body is not run, but TearDown still is, so Close
        // also meets a window that was not opened.
        if (!Engine::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
        TestSupport::KeepDisplayLibrariesLoaded();
        ASSERT_TRUE(window.Open(*host, "Quabb test", 64, 48)) << "the window did not open";
        // The display's own events of a new window (exposure, the pointer's place) go first.
        for (int i = 0; i < 5; ++i) {
            window.PumpEvents(*host);
            SDL_Delay(20);
        }
        // Drops whatever the pumping left queued, so that a test pumps its own events and not the
        // display's.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        host->Step(0.25f);
        host->Step(0.25f);
    }
    void TearDown() override {
        window.Close();
        RenderTest::TearDown();
    }

    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the type decides which member may be filled: motion or button.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        Push(event);
    }

    Engine::Window window;
};

TEST_F(WindowTest, ShowsTheScreenBufferTheRightWayUp) {
    EXPECT_EQ(host->Draw().ScreenWidth(), 64);
    MakeCamera(64, 48);
    Rectangle(Solid({255, 0, 0, 255}), 0.0f, 0.0f, 64.0f, 8.0f); // a red strip along the bottom
    host->Step(0.25f);
    window.Present(host->Draw().ScreenBuffer());
    std::vector<uint8_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(window.ReadShown(shown, width, height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    EXPECT_EQ(shown[0], 255) << "the bottom row is red";
    EXPECT_EQ(shown[1], 0) << "red stays red whatever byte order the window keeps";
    EXPECT_EQ(shown[2], 0) << "red stays red whatever byte order the window keeps";
    // ReadShown puts the bottom row first. Row 47 is the top one, and its first red byte is at 47
    // * 64 * 4 = 12032.
    EXPECT_EQ(shown[(47 * 64) * 4], 0) << "the top row is not";
    // A second picture of the same size goes through the same texture.
    Rectangle(Solid({0, 0, 255, 255}), 0.0f, 0.0f, 64.0f, 8.0f);
    host->Step(0.25f);
    window.Present(host->Draw().ScreenBuffer());
    ASSERT_TRUE(window.ReadShown(shown, width, height));
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[2], 255) << "the bottom row is blue now";
}

TEST_F(WindowTest, MouseBecomesFingerZeroEscapeIsBackAndClosingEndsTheRun) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 40); // window rows run down: 40 from the top is 8 from the bottom
    ASSERT_TRUE(window.PumpEvents(*host));
    host->Step(0.25f);
    ASSERT_EQ(Engine::Input::TouchCount(), 1);
    EXPECT_EQ(Engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, TouchPhase::Pressed);
    EXPECT_EQ(Engine::Input::GetTouch(0).position.y, 8.0f);
    EXPECT_TRUE(Engine::Input::PointerWentDown());

    Mouse(SDL_MOUSEMOTION, 20, 40);
    window.PumpEvents(*host);
    host->Step(0.25f);
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, TouchPhase::Moving);
    EXPECT_EQ(Engine::Input::GetTouch(0).deltaPosition.x, 10.0f);

    // The release and the key press go through one pump and must both show in the same frame.
    Mouse(SDL_MOUSEBUTTONUP, 20, 40);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    window.PumpEvents(*host);
    host->Step(0.25f);
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, TouchPhase::Released);
    EXPECT_TRUE(Engine::Input::KeyWentDown(Engine::Key::Escape));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window.PumpEvents(*host));
}

} // namespace
