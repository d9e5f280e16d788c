#pragma once

#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/events/EventListeners.h"

#include <string_view>

namespace Quabb {

class GameController;

// The one game object that lives from the first start-up step to the end of the process: it
// wires the game to the framework before the first scene, turns every scene change into one
// call, builds what a scene needs once it has arrived, and saves the player's record when the
// application is paused or closed. Main thread only.
class AppController : public VexoSingleton<AppController>,
                      public IBeforeSceneChangeListener,
                      public IAfterSceneChangeListener,
                      public ISoundChangedListener,
                      public IMusicChangedListener {
public:
    static constexpr std::string_view TypeName = "AppController";
    static constexpr std::string_view TemplatePath = "Other/AppController";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = true, .LoadFromPrefab = true, .PrefabName = TemplatePath};

    static constexpr int TIMESCALE_PAUSESTATE = 10;

    // The map to play when the game scene arrives; -1 is endless mode.
    static inline int CurrentLevel = -1;
    int TimeTillNextAd = 1;
    int TimeOfLastAd = 0;

    // Start-up method before the first scene.
    static void Initialize();
    // The template the singleton is made from.
    static void RegisterTemplate();
    // The application-wide services the start-up sets up.
    static void RegisterApplicationServices();

    static void LoadScene(int sceneIndex);
    // Both are dropped while a scene change runs.
    static void LoadMap(int mapID);
    static void LoadMainMenu();
    static void LoadGameScene();
    static void ShowPauseGUI();

    void OnBeforeSceneChange(int buildIndex) override;
    void OnAfterSceneChange(int buildIndex) override;
    void OnSoundChanged(float value) override;
    void OnMusicChanged(float value) override;

    void InitMainMenu();
    // A new game controller for the scene (the previous one released first); false (logged)
    // when the story map of CurrentLevel does not exist.
    bool InitGameScene();
    // The controller of the current game-scene visit, or none.
    static GameController* CurrentGame();

    static void OnApplicationPaused(bool paused);
    static void OnApplicationQuitting();

private:
    // Back to the start values as each game ends, so the next one starts clean.
    static void RestoreStartValues();
    static const bool restoresWithEachHost;
};

} // namespace Quabb
