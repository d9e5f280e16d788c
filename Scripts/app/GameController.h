#pragma once

#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/data/PauseButtonType.h"

namespace Quabb {

class CameraController;
class IActionBarController;
class PlayerController;

// One visit of the game scene: sets up the map (or the endless run), the player and the
// camera, starts the play once the loading panel is gone, answers the pause panel's buttons,
// mutes effects during a pause, records a completed map and lets go of everything before the
// scene is left. A plain object reached only through the hub's lists while it lives.
class GameController : public IBeforeSceneChangeListener,
                       public UI::IPauseButtonClickListener,
                       public ISceneLoadFinishedListener,
                       public IOnGamePausedListener,
                       public IOnLevelEndedListener {
public:
    static constexpr const char* GameMusic = "Assets/Music/full_happy-electro-swing.mp3";

    GameController() = default;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;
    ~GameController() override;

    // False (logged) when the story map of the current level does not exist; the scene stays
    // empty then.
    bool Init();
    void Release();
    bool IsReleased() const { return released_; }

    PlayerController* PlayerC() const;
    CameraController* CamC() const;
    // The action-bar feeder of this visit: the story or the endless one.
    IActionBarController* ActionBarController() const { return actionBarController_; }

    void OnBeforeSceneChange(int buildIndex) override;
    void OnPauseButtonClicked(PauseButtonType type) override;
    void OnSceneLoadFinished() override;
    void OnGamePaused(bool val) override;
    void OnLevelEnded(int levelID, bool completed) override;

private:
    void Revive();

    Engine::Ref<PlayerController> playerC_;
    Engine::Ref<CameraController> camC_;
    IActionBarController* actionBarController_ = nullptr;
    bool registered_ = false;
    bool released_ = false;
};

} // namespace Quabb
