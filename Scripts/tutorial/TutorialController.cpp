/*
 * Runs the first map's lesson as a coroutine that polls fields written by event handlers. Platform
 * and landing events update nextPlatformType and currentLandedState, and a bar press updates
 * selectedForm; TutorialRoutine and AskFor check these once a frame. Slowing and restoring time
 * are timed callbacks that come back through OnCallback and share one token. Intialize starts all
 * this, and Release has to undo it if the map ends before the routine does.
 */
#include "Scripts/tutorial/TutorialController.h"

#include "Engine/core/Math.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/InputController.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/FingerGUI.h"
#include "Scripts/screens/ingame/HighlightPromoGUI.h"
#include "Scripts/screens/ingame/HudPanels.h"

namespace Quabb {

using CallbackManagement::CallbackManager;

// One object holds the controller and both scratch lists, so they are created and freed together.
// Being nested gives it access to the controller's private constructor.
struct TutorialController::Held {
    TutorialController controller;
    BufferedList<PlatformTypes> nextPlatformTypes{1};
    BufferedList<PlayerForms> availablePlayerForms{1};
};

TutorialController& TutorialController::Instance() {
    return FrameworkStatics::StateOf<TutorialController, Held>().controller;
}

BufferedList<PlatformTypes>& TutorialController::NextPlatformTypes() {
    return FrameworkStatics::StateOf<TutorialController, Held>().nextPlatformTypes;
}

BufferedList<PlayerForms>& TutorialController::availablePlayerForms() {
    return FrameworkStatics::StateOf<TutorialController, Held>().availablePlayerForms;
}

void TutorialController::Intialize(GameController* game, PlayerController* player) {
    gameController = game;
    playerController = player;
    // Leaving here means no listener is added and no routine starts, so the handlers below stay
    // silent on other maps and once the lesson is done.
    if (QuabbDataController::IsTutorialCompleted(TUTORIAL_INDEX) || AppController::CurrentLevel != 0) return;
    // A visit left half-way must not hand its last state to this one.
    selectedForm = requestFormSelection = nextPlatformType = PlayerForms::None;
    currentLandedState = waitingForLandedState = waitingForJumpingState = false;
    EventQueue::OnLevelStartedListeners().Add(this);
    // The handle is recorded in tutorialRoutine, which is how Release can stop a lesson that is
    // still waiting.
    CoroutineHandler::StartRecorded(TutorialRoutine(), tutorialRoutine);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
}

void TutorialController::StopListening() {
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    EventQueue::LandedStateChangedListeners().Remove(this);
    EventQueue::OnLevelStartedListeners().Remove(this);
}

void TutorialController::Release() {
    StopListening();
    // StopListening leaves this listener out because AskFor normally removes it itself; a routine
    // stopped while waiting for a press never gets that far.
    EventQueue::OnActionBarButtonPressedListeners().Remove(this);
    OnFreezeTimeToken.Cancel();
    if (tutorialRoutine) {
        // The coroutine handler may already be gone at this point. The handle is emptied either
        // way, so a second Release finds nothing to stop.
        if (CoroutineHandler::Initialized()) CoroutineHandler::Instance()->StopRoutine(tutorialRoutine);
        tutorialRoutine = {};
    }
}

void TutorialController::OnLevelStarted(int) {
    // The first map begins without the bar and without the highlight offer.
    UI::HidePanel<UI::ActionbarGUI>();
    if (UI::HighlightPromoGUI::Initialized()) UI::HighlightPromoGUI::Instance()->Release();
}

void TutorialController::OnCurrentPlatformIndexChanged(int index) {
    BufferedList<PlatformTypes>& kinds = NextPlatformTypes();
    // Asks for one platform, the one after the current: at index 4 it looks at platform 5.
    MapController::GetPossiblePlatformsTypes(index + 1, 1, kinds);
    BufferedList<PlayerForms>& forms = availablePlayerForms();
    PlayerController::GetFirstSuitablePlayerForms(kinds, forms);
    // With no suitable form the previous value stays, so the routine goes on waiting on the last
    // known form.
    if (forms.Length > 0) nextPlatformType = forms.Buffer[0];
}

void TutorialController::OnLandedStateChangedListener(bool isLanded) { currentLandedState = isLanded; }

void TutorialController::OnActionBarButtonPressed(PlayerForms form, int) {
    // Set for every press, right or wrong, because AskFor compares it with the form it wants; a
    // wrong press just leaves it waiting.
    selectedForm = form;
    // Only the answer to the fish request completes the lesson: a fish pressed while the
    // humanoid is asked for is a wrong press like any other.
    if (form != PlayerForms::Fish || requestFormSelection != PlayerForms::Fish) return;
    if (UI::FingerGUI::Initialized()) UI::FingerGUI::Instance()->Hide();
    EventQueue::OnActionBarButtonPressedListeners().Remove(this);
    EventQueue::NotifyOnTutorialFinished(TUTORIAL_INDEX);
    // Stored at once: a player who dies or leaves after this never sees the lesson again.
    QuabbDataController::MarkTutorialCompleted(TUTORIAL_INDEX);
    waitingForLandedState = true;
    RestoreTime();
}

// Dispatches the timed callbacks by id; t matters only to the fade steps, and the end ids ignore
// it.
void TutorialController::OnCallback(int methodID, float t) {
    switch (methodID) {
    case MID_ON_FREEZE_TIME:
        OnFreezeTime(t);
        break;
    case MID_ON_FREEZE_TIME_ENDED:
        OnFreezeTimeEnded();
        break;
    case MID_ON_RESTORE_TIME_ENDED:
        OnRestoreTimeEnded();
        break;
    default:
        break;
    }
}

void TutorialController::OnFreezeTime(float t) {
    // Turns fade progress into a time scale: t = 0.25 gives 0.75 and t = 1 gives 0, a standstill.
    // RestoreTime uses the same step with t running back down.
    GameManager::AddTimeScaleModifier(TIME_TUTORIAL, Engine::Math::Lerp(1.0f, 0.0f, t));
}

void TutorialController::OnFreezeTimeEnded() {
    // Touch opens only once time stands still, so during the fish request's slow-down a tap cannot
    // answer early.
    InputController::isPaused = false;
    EventQueue::NotifyOnTutorialStepChanged(1, static_cast<int>(requestFormSelection));
}

void TutorialController::FreezeTime() {
    OnFreezeTimeToken.Cancel();
    // Unscaled time is essential in both directions: on scaled time the fade would slow itself
    // down, and the way back could not leave a scale of 0.
    OnFreezeTimeToken = CallbackManager::PeriodicCallback(this, MID_ON_FREEZE_TIME, MID_ON_FREEZE_TIME_ENDED,
                                                          TUTORIAL_FADE_DURATION, /*unscaled*/ true);
}

void TutorialController::RestoreTime() {
    // Slow-down and speed-up share the token, so cancelling first keeps two fades from setting the
    // time scale against each other.
    OnFreezeTimeToken.Cancel();
    OnFreezeTimeToken = CallbackManager::PeriodicCallbackInverse(
        this, MID_ON_FREEZE_TIME, MID_ON_RESTORE_TIME_ENDED, TUTORIAL_FADE_DURATION, /*unscaled*/ true);
}

void TutorialController::ShowActionbar() { UI::ShowPanel<UI::ActionbarGUI>(); }

Engine::Routine TutorialController::AskFor(PlayerForms form) {
    while (currentLandedState)
        co_await Engine::NextFrame{};
    // Set before the bar, the listener and the fade, since the press handler compares against it
    // and the end of the fade reports it as the requested form.
    requestFormSelection = form;
    ShowActionbar();
    EventQueue::OnActionBarButtonPressedListeners().Add(this);
    EventQueue::NotifyOnTutorialStarted(TUTORIAL_INDEX);
    FreezeTime();
    while (selectedForm != form)
        co_await Engine::NextFrame{};
    // Cleared so that this answer cannot count for a later request.
    selectedForm = PlayerForms::None;
    if (UI::FingerGUI::Initialized()) UI::FingerGUI::Instance()->Hide();
    EventQueue::OnActionBarButtonPressedListeners().Remove(this);
    // The press already started the speed-up for the fish; it starts again from here.
    RestoreTime();
}

Engine::Routine TutorialController::TutorialRoutine() {
    // currentLandedState changes only through this event, so the listener has to be in place
    // before any loop below waits on it.
    EventQueue::LandedStateChangedListeners().Add(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
    // On the platform before the first water: no touch until the bar asks for the fish.
    while (nextPlatformType != PlayerForms::Fish)
        co_await Engine::NextFrame{};
    InputController::isPaused = true;
    co_await AskFor(PlayerForms::Fish);
    // Waits for the landing after the fish jump. Without it, AskFor could find the character still
    // in the air, take that for the next take-off and stop time during the same jump.
    while (!currentLandedState)
        co_await Engine::NextFrame{};
    // A press that arrives before the slow-down ends cancels the callback that reopens touch, so
    // touch is reopened here at the latest.
    InputController::isPaused = false;
    while (nextPlatformType != PlayerForms::Humanoid)
        co_await Engine::NextFrame{};
    co_await AskFor(PlayerForms::Humanoid);
    StopListening();
    QuabbDataController::MarkTutorialCompleted(TUTORIAL_INDEX);
    EventQueue::NotifyOnTutorialFinished(TUTORIAL_INDEX);
}

} // namespace Quabb
