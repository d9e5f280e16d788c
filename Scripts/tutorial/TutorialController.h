#pragma once

#include "Engine/routines/Routine.h"
#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

namespace Quabb {

class GameController;
class PlayerController;

// The lesson of the first map, once per player: as the character jumps towards the first
// platform that needs the fish, time slows to a standstill, the action bar appears and points
// at the fish; a press on it lets time run again. The same follows for the humanoid at the
// jump out of the water. Seen once, it is marked in the saved record and never runs again.
class TutorialController : public BasicSingleton<TutorialController>,
                           public CallbackManagement::ICallbackReceiver,
                           public IOnCurrentPlatformIndexChangedListener,
                           public ILandedStateChangedListener,
                           public IOnActionBarButtonPressedListener,
                           public IOnLevelStartedListener {
public:
    static constexpr int MID_ON_FREEZE_TIME = 0;
    static constexpr int MID_ON_FREEZE_TIME_ENDED = 1;
    static constexpr int MID_ON_RESTORE_TIME_ENDED = 2;
    static constexpr int TIME_TUTORIAL = 2;
    static constexpr int TUTORIAL_INDEX = 2;
    // Seconds of real time for slowing down and for speeding up again.
    static constexpr float TUTORIAL_FADE_DURATION = 1.0f;

    CallbackManagement::JobCancellationToken OnFreezeTimeToken;
    GameController* gameController = nullptr;
    PlayerController* playerController = nullptr;
    // Scratch of the platform-index handler: the next platform's kind and its first form.
    static BufferedList<PlatformTypes>& NextPlatformTypes();
    static BufferedList<PlayerForms>& availablePlayerForms();
    bool waitingForLandedState = false;
    bool waitingForJumpingState = false;
    Engine::RoutineHandle tutorialRoutine;
    PlayerForms selectedForm = PlayerForms::None;
    PlayerForms requestFormSelection = PlayerForms::None;
    PlayerForms nextPlatformType = PlayerForms::None;
    bool currentLandedState = false;

    // Set-up of every map; starts the lesson only on map 0 while it was not seen.
    void Intialize(GameController* gameController, PlayerController* playerController);
    void Release();

    void OnLevelStarted(int levelID) override;
    void OnCurrentPlatformIndexChanged(int index) override;
    void OnLandedStateChangedListener(bool isLanded) override;
    void OnActionBarButtonPressed(PlayerForms form, int buttonIndex) override;
    void OnCallback(int methodID, float t) override;

    // The running game's controller, made on first use and freed with the game.
    static TutorialController& Instance();

private:
    friend class BasicSingleton<TutorialController>;
    struct Held;
    TutorialController() = default;

    Engine::Routine TutorialRoutine();
    // One form lesson: wait for the take-off, slow down, wait for the press, speed up.
    Engine::Routine AskFor(PlayerForms form);
    void OnFreezeTime(float t);
    void OnFreezeTimeEnded();
    void OnRestoreTimeEnded() {}
    void FreezeTime();
    void RestoreTime();
    void ShowActionbar();
    void StopListening();
};

} // namespace Quabb
