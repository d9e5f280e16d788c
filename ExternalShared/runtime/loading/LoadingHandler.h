#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/routines/PendingOperation.h"
#include "Engine/routines/Routine.h"
#include "Engine/scenes/Scene.h"
#include "ExternalShared/runtime/loading/ILoadingGUI.h"
#include "ExternalShared/runtime/loading/IPreload.h"
#include "ExternalShared/serialization/loaders/IPreloadSingleton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
}

// Carries out every scene change as one routine on the routine host: puts up the "Loading"
// overlay scene and its panel, saves the local storage, unloads the active scene, runs the
// between-scene housekeeping, preloads the data singletons, loads the target additively with
// progress, preloads its components, activates it, pre-warms its singletons, lets the panel
// finish and takes the overlay down. A request made while a change runs is dropped.
//
// Several targets in one change are loaded and activated in order; the panel's finish, the
// overlay's unload and the end of IsLoading happen once, after the last. A target the engine
// cannot load ends the change with an error in the log, the overlay still up.
//
// Main thread only; one change at a time.
class LoadingHandler {
public:
    using PreloadTable = std::vector<std::shared_ptr<IPreloadSingleton>>;

    static constexpr std::string_view GeneratedTypeName = "LoadingHandlerGenerated";
    static constexpr std::string_view GeneratedFieldName = "IPreloadSingletons";
    static constexpr std::string_view LoadingSceneName = "Loading";
    static constexpr std::string_view LoadingSceneLanguageEntry = "loading";

    // The wait of one preload step: done once every awaited component has completed.
    class PreloadScene : public Engine::Waiter {
    public:
        int TotalAssets = 0;
        float LoadedAssets = 0.0f;
        std::string Name;
        std::function<void(float, const std::string&)> OnProgressChanged;

        bool StillWaiting() override { return LoadedAssets < static_cast<float>(TotalAssets); }
        // One more completion, reported as a fraction of the total.
        void OnAsyncCompleted();
    };

    // True from the first step of a change until its last.
    static bool IsLoading();
    // The panel of the current (or last) change; none when the overlay carries none.
    static ILoadingGUI* Interface();
    // Whether a change saves the local storage once the overlay is up (default true).
    static bool SaveBetweenSceneChange();
    static void SetSaveBetweenSceneChange(bool save);
    // The shared scratch list every scene walk here fills with root objects.
    static std::vector<Engine::SceneObject*>& RootObjectCache();

    // Scene names by build index, set by the game's start-up code.
    static const std::optional<std::vector<std::string>>& Scenes();
    static void SetScenes(std::optional<std::vector<std::string>> scenes);
    // The data singletons preloaded at each change, in order. When none was assigned, the first
    // read looks once for the game's generated start-up class and takes its table.
    static const std::optional<PreloadTable>& IPreloadSingletons();
    static void SetIPreloadSingletons(std::optional<PreloadTable> table);

    // The whole change to one target, or to several in order.
    static Engine::Routine LoadingCoroutine(std::string name);
    static Engine::Routine LoadingCoroutine(std::vector<std::string> names);
    static Engine::Routine LoadingCoroutine(int id);
    static Engine::Routine LoadingCoroutine(std::vector<int> ids);

    // The first half of every change: overlay up, previous scene away, housekeeping, data.
    static Engine::Routine Init();
    // Preloads the data singletons strictly one after another.
    static Engine::Routine ProtoSync();
    static Engine::Routine PreloadSingleton(std::shared_ptr<IPreloadSingleton> singleton);
    // Starts an additive load and reports its progress to the panel until it is done.
    static Engine::Routine LoadSceneAdditive(std::string name, Engine::Ref<ILoadingGUI> interf);
    static Engine::Routine LoadSceneAdditive(int id, Engine::Ref<ILoadingGUI> interf);
    static Engine::Routine LoadSceneAdditive(Engine::PendingOperation async, Engine::Ref<ILoadingGUI> interf);
    // Preloads every IPreload of the scene (inactive ones included), all started at once.
    static Engine::Routine Preload(Engine::Scene scene, Engine::Ref<ILoadingGUI> interf = nullptr);
    // Makes the scene active; one frame later pre-warms its singletons and raises activation.
    static Engine::Routine ActivateSceneCoroutine(Engine::Scene scene);
    static Engine::Routine WaitTillSceneLoaded(Engine::Scene scene);
    // The panel's OnFinish, then OnFinished.
    static Engine::Routine Finishing();

    static void ActivateScene(Engine::Scene scene);
    static void PreWarmSingletons(Engine::Scene scene);
    static void ActiveSceneChanged(Engine::Scene fromScene, Engine::Scene toScene);
    // Starts unloading the overlay and ends the change.
    static void OnFinished();

private:
    struct Target;
    static Engine::Routine LoadTargets(std::vector<Target> targets);
    static Engine::Routine LoadTarget(Target target, std::shared_ptr<Engine::Scene> loaded);
    static Engine::Routine WaitTillSceneLoaded(Engine::Scene scene, bool finish);
    static void ActivateScene(Engine::Scene scene, bool finish);
    static void ActiveSceneChanged(Engine::Scene fromScene, Engine::Scene toScene, bool finish);
    static void FillRootObjectCache(Engine::Scene scene);
    static std::string ProgressLabel();
};
