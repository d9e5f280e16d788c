/*
 * Connects the game's parts across scene changes. Initialize subscribes the singleton to scene and
 * volume events, prepares stored data and starts the services. A load request goes through
 * LoadScene, which pauses input, tells the listeners and starts the load; once the scene has
 * arrived, OnAfterSceneChange frees input and builds the menu or a new GameController.
 * CurrentLevel carries the chosen map from the request to that moment. The application's pause and
 * quit handlers save the player's record.
 */
#include "Scripts/app/AppController.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/player/InputController.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/rate/RateHelper.h"
#include "Scripts/app/FrameRateManager.h"
#include "Scripts/app/GameController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/AndroidExitGUI.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/HudPanels.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/PauseGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MainMenuGUI.h"
#include "Scripts/services/QuabbAnalytics.h"
#include "Scripts/services/ad/AdManager.h"

namespace Quabb {

void AppController::RegisterTemplate() {
    // The singleton attribute names the same TemplatePath as its prefab, so the object made from
    // this template must carry the AppController component.
    Engine::Templates::Register(std::string(TemplatePath),
                                [](Engine::SceneObject& root) { root.AddComponent<AppController>(); });
}

void AppController::Initialize() {
    AppController* app = Instance();
    EventQueue::BeforeSceneChangeListeners().Add(app);
    EventQueue::AfterSceneChangeListeners().Add(app);
    EventQueue::SoundChangedListeners().Add(app);
    EventQueue::MusicChangedListeners().Add(app);
    // The stored record's volumes (a new record's defaults) hold from the first sound on; later
    // changes arrive through the two handlers.
    AudioManager::SetMusicVolume(QuabbDataController::Music());
    AudioManager::SetSoundEffectsVolume(QuabbDataController::Sound());
    // A desktop display has no sleep time-out to lift.
    CoroutineHandler::OnApplicationPauseEvent().Add(&AppController::OnApplicationPaused);
    CoroutineHandler::OnApplicationQuitEvent().Add(&AppController::OnApplicationQuitting);
    // A manifest already in local storage is kept; only a player without one gets a new object
    // built from the bundled default.
    if (!StorageManager::HasLocalSave<MapManifest>()) {
        auto manifest = std::make_shared<MapManifest>(DefaultMapManifest::Instance()->MapManifest());
        StorageManager::Set<MapManifest>(std::move(manifest), true);
    }
    CurrentLevel = -1;
    // Unscaled time, cut to whole seconds: 12.7 is kept as 12.
    app->TimeOfLastAd = static_cast<int>(Engine::Time::UnscaledTime());
    RegisterApplicationServices();
    QuabbAnalytics::Init();
}

void AppController::RegisterApplicationServices() {
    FrameRateManager::Initialize();
    UI::PanelManager::Initialize();
    UI::AndroidExitGUI::Initialize();
}

void AppController::LoadScene(int sceneIndex) {
    // Input stops before the listeners run and stays stopped until OnAfterSceneChange, so nothing
    // steers a scene that is being replaced.
    InputController::isPaused = true;
    EventQueue::NotifyOnBeforeSceneChange(sceneIndex);
    GameManager::LoadLevel(sceneIndex);
}

void AppController::LoadMap(int mapID) {
    // The check comes before CurrentLevel is written; otherwise a dropped request would still
    // change the map that the running load is about to play.
    if (LoadingHandler::IsLoading()) return;
    CurrentLevel = mapID;
    LoadScene(LoadingHandlerGenerated::SCENE_GAMESCENE);
}

void AppController::LoadMainMenu() {
    if (LoadingHandler::IsLoading()) return;
    QuabbDataController::SaveData();
    LoadScene(LoadingHandlerGenerated::SCENE_MAINMENU);
}

// CurrentLevel stays as it is, so the same map, or endless mode at -1, is loaded again.
void AppController::LoadGameScene() { LoadScene(LoadingHandlerGenerated::SCENE_GAMESCENE); }

// Only swaps panels; OnApplicationPaused sets the pause flag itself before it calls this.
void AppController::ShowPauseGUI() {
    UI::PanelManager::Show(*UI::PauseGUI::Instance());
    UI::HidePanel<UI::IngameGUI>();
    UI::HidePanel<UI::ScoreGUI>();
    UI::HidePanel<UI::ActionbarGUI>();
}

// Nothing is left to do here, as LoadScene has already paused input before it notifies.
void AppController::OnBeforeSceneChange(int) {}

void AppController::OnAfterSceneChange(int buildIndex) {
    InputController::isPaused = false;
    if (buildIndex == LoadingHandlerGenerated::SCENE_MAINMENU) {
        InitMainMenu();
    } else if (buildIndex == LoadingHandlerGenerated::SCENE_GAMESCENE) {
        InitGameScene();
    }
}

// The map path, then its button row, then the advertisement and rating gates, on every build
// of the menu.
void AppController::InitMainMenu() {
    if (MainMenuController* controller = MainMenuController::Instance()) controller->AfterStart();
    UI::MainMenuGUI::CreateGUI(UI::MainMenuGUI::TemplatePath)->ShowGUI(false);
    const int completed = QuabbDataController::CompletedLevelCount();
    // With 3 levels completed neither gate opens, with 4 only the advertisement's, with 6 both. A
    // CurrentLevel of -1, as after start-up or in endless mode, also keeps the advertisement away.
    if (completed > 3 && CurrentLevel >= 0 && Ad::AdManager::IsInterstitialReadyToShow()) {
        Ad::AdManager::ShowInterstitial();
        TimeOfLastAd = static_cast<int>(Engine::Time::UnscaledTime());
    }
    if (completed > 5) RateHelper::TryToFire();
}

namespace {
// The controller of the game-scene visit; freed with the game.
std::unique_ptr<GameController>& Game() {
    return FrameworkStatics::StateOf<AppController, std::unique_ptr<GameController>>();
}
} // namespace

bool AppController::InitGameScene() {
    std::unique_ptr<GameController>& game = Game();
    // The old controller lets go of the game before its successor is constructed. One that is
    // already released is skipped, so Release does not run on it twice.
    if (game && !game->IsReleased()) game->Release();
    game = std::make_unique<GameController>();
    return game->Init();
}

// A released controller can stay stored until the next visit, so it is reported as none.
GameController* AppController::CurrentGame() {
    GameController* game = Game().get();
    return game != nullptr && !game->IsReleased() ? game : nullptr;
}

// The value itself does not matter: the comma expression adds the reset as a side effect of static
// initialisation and then yields true.
const bool AppController::restoresWithEachHost =
    (FrameworkStatics::AddReset(&AppController::RestoreStartValues), true);

// The static outlives a single game, so without this the next one in the same process would begin
// with the last map chosen.
void AppController::RestoreStartValues() { CurrentLevel = -1; }

void AppController::OnSoundChanged(float value) { AudioManager::SetSoundEffectsVolume(value); }
void AppController::OnMusicChanged(float value) { AudioManager::SetMusicVolume(value); }

void AppController::OnApplicationPaused(bool paused) {
    // Resuming needs no work, and neither does a pause outside the game scene. Inside it the
    // record is saved even when the game is already paused; only the flag and the panel are
    // skipped then.
    if (!paused || !GameState::IsInGame) return;
    QuabbDataController::SaveData();
    if (!GameState::IsPaused()) {
        GameState::IsPauseMode = true;
        ShowPauseGUI();
    }
}

void AppController::OnApplicationQuitting() { QuabbDataController::SaveData(); }

} // namespace Quabb
