#include "app/HeadlessDemo.h"

#include "app/AutoPlayer.h"
#include "app/GameApp.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/scenes/Scenes.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace Quabb {

namespace {

// A finger the demo taps with, apart from the player's finger 0 and the run's own.
constexpr int kFinger = 9;

class Walk {
public:
    Walk(Engine::Host& host, std::string folder) : host_(host), folder_(std::move(folder)) {}

    // Frames until `done`; false after `limit` frames.
    bool Until(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            host_.Step(kFrameTime);
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            host_.Step(kFrameTime);
    }
    bool InScene(const char* name) const {
        return Engine::Scenes::Active().Name() == name && !LoadingHandler::IsLoading();
    }
    // A finger down on a screen point and up three frames later.
    void Tap(Engine::Vector2 at) {
        Engine::Input::QueueTouch(kFinger, Engine::TouchPhase::Pressed, at);
        Frames(3);
        Engine::Input::QueueTouch(kFinger, Engine::TouchPhase::Released, at);
        Frames(1);
    }
    bool Shot(const char* name) {
        const std::string path = (std::filesystem::path(folder_) / name).string();
        if (!Engine::WritePng(host_.Draw().ScreenBuffer(), path)) {
            std::fprintf(stderr, "quabb: could not write %s\n", path.c_str());
            return false;
        }
        std::printf("quabb: %s\n", path.c_str());
        return true;
    }

private:
    Engine::Host& host_;
    std::string folder_;
};

// The middle of an interface element on the screen.
Engine::Vector2 CentreOf(Engine::Component& element) {
    Engine::Vector3 corners[4];
    element.Owner().GetRectangleTransform()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool Fail(const char* what) {
    std::fprintf(stderr, "quabb: the demo stopped: %s\n", what);
    return false;
}

// From the main menu: a finger on the button of the map the figure stands on, the map played
// by taps on the action bar, its result, and its way back to the menu. With `pictures`, the
// run and the result are kept as the demo's third and fourth pictures.
bool PlayTheSelectedMap(Walk& walk, bool pictures) {
    MainMenuController* menu = MainMenuController::Instance();
    MapSelectorButtonBase* button = menu != nullptr ? menu->currentlySelectedButton.Get() : nullptr;
    Engine::Camera* camera = menu != nullptr ? menu->Cam.Get() : nullptr;
    if (button == nullptr || camera == nullptr) return Fail("the menu has no map to start");
    const Engine::Vector3 at = camera->ScreenPointOf(button->GetTransform().Position());
    walk.Tap({at.x, at.y});
    if (!walk.Until([&] { return walk.InScene("GameScene"); }, 64 * 10)) return Fail("the map did not start");
    AutoPlayer::Enabled = true;
    if (pictures) {
        walk.Frames(64 * 6);
        if (!walk.Shot("3-run.png")) return false;
    }
    // The result panel stays made from an earlier map: this map's comes after its finish.
    auto resultUp = [] {
        const PlayerController* player = PlayerController::Instance();
        return player != nullptr && player->HasFinished() && UI::ResultGUI::Initialized() &&
               UI::ResultGUI::Instance()->IsInitialized();
    };
    if (!walk.Until(resultUp, 64 * 240)) return Fail("the map was not finished");
    AutoPlayer::Enabled = false;
    walk.Frames(64 * 4);
    if (pictures && !walk.Shot("4-result.png")) return false;
    UI::ResultGUI* result = UI::ResultGUI::Instance();
    Engine::PushButton* carryOn = result->ContinuePush.Get();
    if (carryOn == nullptr) return Fail("the result has no way on");
    // The button takes taps once its animation has brought it in: a finger on it until the way
    // back starts.
    walk.Until([&] { return carryOn->Owner().ActiveInTree(); }, 64 * 20);
    walk.Frames(30);
    for (int tap = 0; tap < 20 && !LoadingHandler::IsLoading(); ++tap) {
        walk.Tap(CentreOf(*carryOn));
        walk.Until([] { return LoadingHandler::IsLoading(); }, 10);
    }
    // Something over the result takes the taps (an advert the simulated networks show after
    // some maps): the story goes on through the button's own action.
    if (!LoadingHandler::IsLoading() && !pictures) {
        std::printf("quabb: the result's button took no tap; it is pressed through its action.\n");
        result->OnContinueButton();
    }
    if (!walk.Until([&] { return walk.InScene("MainMenu"); }, 64 * 10))
        return Fail("no way back to the menu");
    return true;
}

bool WalkTheRoad(Walk& walk) {
    // The logo in full view, after its fade-in.
    if (!walk.Until([&] { return walk.InScene("Logo"); }, 600)) return Fail("no logo");
    walk.Frames(60);
    if (!walk.Shot("1-logo.png")) return false;
    if (!walk.Until([&] { return walk.InScene("MainMenu"); }, 64 * 30)) return Fail("no main menu");
    walk.Frames(90);
    if (!walk.Shot("2-main-menu.png")) return false;
    if (!PlayTheSelectedMap(walk, true)) return false;
    walk.Frames(90);
    return walk.Shot("5-main-menu-after.png");
}

bool WalkTheStory(Walk& walk) {
    if (!walk.Until([&] { return walk.InScene("MainMenu"); }, 64 * 30)) return Fail("no main menu");
    const int maps = MapController::TotalMapCount();
    for (int id = 0; id < maps; ++id) {
        // After a finished map the path first shows it, then moves on to the map it opened.
        const auto onMap = [id] {
            const MainMenuController* menu = MainMenuController::Instance();
            const MapSelectorButtonBase* button =
                menu != nullptr ? menu->currentlySelectedButton.Get() : nullptr;
            return button != nullptr && button->MapID == id;
        };
        if (!walk.Until(onMap, 64 * 10)) return Fail("the menu did not move on to the next map");
        walk.Frames(30);
        if (!PlayTheSelectedMap(walk, false)) return false;
        std::printf("quabb: map %d played.\n", id);
    }
    if (QuabbDataController::CompletedLevelCount() != maps)
        return Fail("a map was not recorded as completed");
    std::printf("quabb: the story played, %d maps.\n", maps);
    return true;
}

} // namespace

int RunHeadlessDemo(Engine::Host& host, const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "quabb: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    Walk walk(host, folder);
    const bool walked = WalkTheRoad(walk);
    AutoPlayer::Enabled = false;
    return walked ? 0 : 1;
}

int RunWholeStory(Engine::Host& host) {
    Walk walk(host, "");
    const bool walked = WalkTheStory(walk);
    AutoPlayer::Enabled = false;
    return walked ? 0 : 1;
}

} // namespace Quabb
