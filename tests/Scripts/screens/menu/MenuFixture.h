#pragma once

// The main-menu scene on a fresh host: a manifest of a chosen number of maps, the scene built
// as the game builds it, and taps on the path's buttons through the pointer events.

#include "Engine/render/Camera.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MainMenuScene.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"

#include <memory>
#include <vector>

namespace GameTests {

// The unlock events the path raises, in order.
class UnlockWatch : public Quabb::IUnlockAnimationStartedListener,
                    public Quabb::IUnlockAnimationFinishedListener {
public:
    std::vector<int> started;
    std::vector<int> finished;
    UnlockWatch() {
        Quabb::EventQueue::UnlockAnimationStartedListeners().Add(this);
        Quabb::EventQueue::UnlockAnimationFinishedListeners().Add(this);
    }
    ~UnlockWatch() override {
        Quabb::EventQueue::UnlockAnimationStartedListeners().Remove(this);
        Quabb::EventQueue::UnlockAnimationFinishedListeners().Remove(this);
    }
    UnlockWatch(const UnlockWatch&) = delete;
    UnlockWatch& operator=(const UnlockWatch&) = delete;
    void OnUnlockAnimationStarted(int mapID) override { started.push_back(mapID); }
    void OnUnlockAnimationFinished(int mapID) override { finished.push_back(mapID); }
};

class MenuFixture : public ScreenFixture {
protected:
    static void UseMaps(int count) {
        auto manifest = std::make_shared<Quabb::MapManifest>();
        for (int id = 0; id < count; ++id)
            manifest->Info.push_back({"1", 1, id});
        StorageManager::Set<Quabb::MapManifest>(std::move(manifest), false);
    }
    static void Complete(int upTo) {
        for (int id = 0; id <= upTo; ++id)
            Quabb::QuabbDataController::MarkLevelCompleted(id, 100, 2);
    }

    // The scene as the game builds it, set up as the menu's start does.
    Quabb::MainMenuController& Build(int maps) {
        UseMaps(maps);
        Quabb::UI::BuildMainMenuScene();
        controller = Quabb::MainMenuController::Instance();
        controller->AfterStart();
        return *controller;
    }

    Quabb::MapSelectorButtonBase& Button(int id) const {
        return *controller->MapSelectButtons.at(static_cast<std::size_t>(id)).Get();
    }
    int Selected() const {
        const Quabb::MapSelectorButtonBase* selected = controller->currentlySelectedButton.Get();
        return selected != nullptr ? selected->MapID : -1;
    }
    Engine::Vector3 ScreenOf(int id) const {
        return controller->Cam.Get()->ScreenPointOf(Button(id).GetTransform().Position());
    }
    Engine::Vector3 FigurePosition() const { return controller->PlayerQuabb.Get()->Position(); }
    // A press and a release on the button of `id`, as the touch input reports them.
    void Tap(int id, bool pressOverInterface = false) {
        const Engine::Vector3 at = ScreenOf(id);
        Quabb::EventQueue::NotifyOnPointerPress(0, pressOverInterface, at);
        Quabb::EventQueue::NotifyOnPointerRelease(0, at);
    }

    Quabb::MainMenuController* controller = nullptr;
};

} // namespace GameTests
