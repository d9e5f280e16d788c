/*
 * Runs one visit of the game scene from event to event. Init resets the shared flags, joins the
 * hub's lists, picks the story or endless parts and binds the panels to this controller;
 * OnSceneLoadFinished then shows the panels and spawns the player. The pause panel's buttons
 * resume, restart, revive or leave the run, and Release undoes the registrations before the next
 * scene. Player and camera are held through handles, so the later handlers look the player up and
 * check for null first.
 */
#include "Scripts/app/GameController.h"

#include "Engine/core/Log.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/CameraController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/endless/EndlessModeActionBarController.h"
#include "Scripts/endless/EndlessModeController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/scoring/QuabbAssistController.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/scoring/StoryModeActionBarController.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/FingerGUI.h"
#include "Scripts/screens/ingame/HighlightPromoGUI.h"
#include "Scripts/screens/ingame/HudPanels.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/PauseGUI.h"
#include "Scripts/screens/ingame/ProgressbarGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"
#include "Scripts/tutorial/TutorialController.h"

#include <string>

namespace Quabb {

using UI::ActionbarGUI;
using UI::FingerGUI;
using UI::HidePanel;
using UI::HighlightPromoGUI;
using UI::IngameGUI;
using UI::PanelManager;
using UI::PauseGUI;
using UI::ProgressbarGUI;
using UI::ScoreGUI;
using UI::ShowPanel;

namespace {
// The run's panels after a pause: the HUD and the bar again, the pause panel away.
void BackToRun() {
    ShowPanel<IngameGUI>();
    // An endless run has no score panel: Init hides it there and creates it for story maps alone.
    if (!GameState::IsEndlessMode) ShowPanel<ScoreGUI>();
    ShowPanel<ActionbarGUI>();
    if (PauseGUI::Initialized()) PanelManager::Hide(*PauseGUI::Instance());
}
} // namespace

// Release runs before the scene goes; the destructor leaves the hub alone, as the hub's lists
// may already be gone when the process ends.
GameController::~GameController() = default;

// Null before Init has stored the player and again after Release has reset the handle.
PlayerController* GameController::PlayerC() const { return playerC_.Get(); }
CameraController* GameController::CamC() const { return camC_.Get(); }

bool GameController::Init() {
    // Must come before the flags below are set, since it clears IsInGame and IsEndlessMode. Its
    // pause event is raised before this controller joins the list, so OnGamePaused does not run
    // for it.
    GameState::Reset();
    GameState::IsInGame = true;
    EventQueue::SceneLoadFinishedListeners().Add(this);
    EventQueue::PauseButtonClickListeners().Add(this);
    EventQueue::BeforeSceneChangeListeners().Add(this);
    EventQueue::OnGamePausedListeners().Add(this);
    EventQueue::OnLevelEndedListeners().Add(this);
    registered_ = true;
    MapController::PlatformList().Clear();

    const int level = AppController::CurrentLevel;
    bool loaded = true;
    // A negative level means the endless run: -1 takes this branch, while 0 asks MapController for
    // map 0.
    if (level < 0) {
        GameState::IsEndlessMode = true;
        actionBarController_ = &EndlessModeActionBarController::Instance();
        EndlessModeController::Instance().Initialize();
        HidePanel<ScoreGUI>();
    } else {
        loaded = MapController::LoadMap(MapController::GetMap(level));
        if (!loaded) {
            // Nothing is played: the scene stays empty.
            Engine::Log::Error("GameController: there is no map " + std::to_string(level));
            // Set-up goes on after a failed load, so the feeder, player, camera and panels used
            // further down still exist; the caller learns of the failure from the return value.
            GameState::IsInGame = false;
        }
        ScoreController::Instance().Initialize();
        QuabbAssistController::Instance().Initialize();
        FingerGUI::Instance()->Initialize();
        actionBarController_ = &StoryModeActionBarController::Instance();
        ScoreGUI::CreateGUI("GUI/ScoreGUI")->InitGUI(this);
    }
    // Both branches have set the pointer by now, so it needs no null check here.
    actionBarController_->Initialize();

    PlayerController* player = PlayerController::Instance();
    // The player is initialised before the camera, which is handed the player in its own Init.
    player->Init(this);
    playerC_ = player;
    CameraController* camera = CameraController::Instance();
    camera->Init(player);
    camC_ = camera;

    IngameGUI::CreateGUI("GUI/IngameGUI")->InitGUI(this);
    ProgressbarGUI::CreateGUI("GUI/ProgressbarGUI")->InitGUI(this);
    ActionbarGUI::CreateGUI("GUI/ActionbarGUI")->InitGUI(this);
    TutorialController::Instance().Intialize(this, player);
    return loaded;
}

void GameController::OnSceneLoadFinished() {
    ShowPanel<IngameGUI>();
    if (!GameState::IsEndlessMode) ShowPanel<ScoreGUI>();
    ShowPanel<ProgressbarGUI>();
    ShowPanel<ActionbarGUI>();
    HighlightPromoGUI::Instance()->Initialize();
    // The handle is looked up again because time has passed since Init. With no player the spawn
    // is skipped, but the music and the level-started event still follow.
    if (PlayerController* player = playerC_.Get()) player->SpawnPlayerAtStart();
    AudioManager::PlaySound(GameMusic);
    EventQueue::NotifyOnLevelStarted(AppController::CurrentLevel);
}

void GameController::OnPauseButtonClicked(PauseButtonType type) {
    PlayerController* player = playerC_.Get();
    switch (type) {
    case PauseButtonType::Exit:
        GameState::hasHighlight(false);
        // Leaving a run alive still counts its distance.
        if (GameState::IsEndlessMode && player != nullptr && !player->isDead())
            EndlessModeController::Instance().OnPlayerDied(player->cachedTransform().Position(),
                                                           PlatformTypes::None, player->currentPlayerForm);
        // Takes the pause's time-scale modifier off before the level-ended event and the scene
        // change.
        GameManager::RemoveTimeScaleModifier(AppController::TIMESCALE_PAUSESTATE);
        if (PauseGUI::Initialized()) PanelManager::Hide(*PauseGUI::Instance());
        // Sent with completed as false, so OnLevelEnded below returns at once and an abandoned map
        // is not recorded.
        EventQueue::NotifyOnLevelEnded(AppController::CurrentLevel, false);
        AppController::LoadMainMenu();
        break;
    case PauseButtonType::Restart:
        GameState::hasHighlight(false);
        // Comes before the null check, so the run's panels return even when there is no player to
        // restart.
        BackToRun();
        GameState::IsFirstDeath = false;
        if (player == nullptr) break;
        // A dead player is spawned at the start directly; a living one goes through KillPlayer
        // instead.
        if (player->isDead()) {
            player->SpawnPlayerAtStart();
        } else {
            player->KillPlayer(true, PlatformTypes::Ventillator);
        }
        break;
    case PauseButtonType::Continue:
        BackToRun();
        break;
    case PauseButtonType::Revive:
        Revive();
        break;
    default:
        break;
    }
}

// Offers a rewarded ad and continues in its callback. The callback captures a handle to the player
// and not this controller, so it does not depend on the controller still existing. An ad that was
// not watched leads to the main menu.
void GameController::Revive() {
    Engine::Ref<PlayerController> player = playerC_;
    AdManager::ShowRewardedAds("revive", [player](bool watched) {
        if (!watched) {
            AppController::LoadMainMenu();
            return;
        }
        PlayerController* live = player.Get();
        // The player may be gone by the time the ad ends; the flags and the panel are then left as
        // they are.
        if (live == nullptr) return;
        // Puts the player back at the platform index and landing time it holds now, not at the
        // start as a restart does.
        live->SpawnPlayer(live->timeOflanding, live->currentPlatformIndex());
        GameState::IsFirstDeath = false;
        // Written before Show, so both flags already hold when the panel is set up again.
        GameState::IsPauseMode = true;
        GameState::IsFromVideo = true;
        // The panel is still open: its flags and row are set again.
        PauseGUI::Instance()->Show();
    });
}

void GameController::OnGamePaused(bool val) {
    if (val) {
        AudioManager::MuteSoundEffects();
    } else {
        AudioManager::UnMuteSoundEffects();
    }
}

// Records a finished map. Score and stars are read from ScoreController at the moment of the
// event, so it has to arrive before Release lets that controller go. Finishing level 3, for
// example, stores its result and leaves 3 in LastFinishedLevel.
void GameController::OnLevelEnded(int levelID, bool completed) {
    if (!completed) return;
    const ScoreController& score = ScoreController::Instance();
    QuabbDataController::MarkLevelCompleted(levelID, score.Score(), score.StarCount());
    GameState::LastFinishedLevel = levelID;
}

void GameController::OnBeforeSceneChange(int) { Release(); }

// Can run more than once: the registrations are guarded by registered_, the feeder by its null
// check, and the handles may already be empty. The lists hold a bare pointer to this object, so a
// list added in Init needs its removal here.
void GameController::Release() {
    if (registered_) {
        EventQueue::PauseButtonClickListeners().Remove(this);
        EventQueue::BeforeSceneChangeListeners().Remove(this);
        EventQueue::SceneLoadFinishedListeners().Remove(this);
        EventQueue::OnGamePausedListeners().Remove(this);
        EventQueue::OnLevelEndedListeners().Remove(this);
        registered_ = false;
    }
    released_ = true;
    GameState::IsInGame = false;
    // Raises the highlight event for whoever still listens, before the promo panel is released.
    GameState::hasHighlight(false);
    if (HighlightPromoGUI::Initialized()) HighlightPromoGUI::Instance()->Release();
    TutorialController::Instance().Release();
    ScoreController::Instance().Release();
    QuabbAssistController::Instance().Release();
    // An endless run does not set this panel up in Init, so it may not exist.
    if (FingerGUI::Initialized()) FingerGUI::Instance()->Release();
    if (actionBarController_ != nullptr) actionBarController_->Release();
    // A second Release then skips the feeder, and ActionBarController returns null from here on.
    actionBarController_ = nullptr;
    // The panels are hidden first and released afterwards, while the player and camera handles are
    // still set.
    HidePanel<ScoreGUI>();
    HidePanel<IngameGUI>();
    HidePanel<ProgressbarGUI>();
    if (ScoreGUI* score = ScoreGUI::currentGUI()) score->Release();
    if (IngameGUI* ingame = IngameGUI::currentGUI()) ingame->Release();
    if (ProgressbarGUI* progress = ProgressbarGUI::currentGUI()) progress->Release();
    playerC_.Reset();
    camC_.Reset();
}

} // namespace Quabb
