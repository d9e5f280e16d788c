/*
 * Drives a scene change from the old scene through a loading overlay to one or more target scenes.
 * A LoadingCoroutine builds the target list, Init brings up the overlay and removes the old scene,
 * and LoadTargets loads, preloads and then activates the targets. Activation runs on the routine
 * host and ends in OnFinished, which unloads the overlay. The steps share one LoadingState, whose
 * isLoading flag is set in Init and cleared in OnFinished or when a target fails to load, so that
 * one change runs at a time.
 */
#include "ExternalShared/runtime/loading/LoadingHandler.h"

#include "Engine/core/Log.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/pools/ListPools.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"
#include "ExternalShared/serialization/storage/StorageManager.h"

#include <cstdint>
#include <typeindex>
#include <utility>

using Engine::NextFrame;
using Engine::Routine;
using Engine::Scene;

namespace {

struct LoadingState {
    bool isLoading = false;
    // Held as a Ref and resolved at each use, because the panel lives in the overlay and
    // disappears with it.
    Engine::Ref<ILoadingGUI> interface;
    bool saveBetweenSceneChange = true;
    // Scratch list shared by the scene scans. A walk over it must end before the next fill and
    // must not wait for a frame in between.
    std::vector<Engine::SceneObject*> rootObjectCache;
    std::optional<std::vector<std::string>> scenes;
    std::optional<LoadingHandler::PreloadTable> preloadSingletons;
    // Tells "looked up and found nothing" apart from "not looked up yet", so a missing table is
    // not searched for on every call.
    bool tried = false;
    // The overlay this change loaded, so its end never unloads another instance.
    Scene loadingScene;
};

void ForgetPreloadLookUp();

LoadingState& State() {
    // The preload table is looked up in the registry; after a registry reset it is looked up again.
    static const bool listening = (Engine::Reflect::Registry::AddResetListener(&ForgetPreloadLookUp), true);
    (void)listening;
    return FrameworkStatics::StateOf<LoadingHandler, LoadingState>();
}

void ForgetPreloadLookUp() {
    LoadingState& state = State();
    state.preloadSingletons.reset();
    state.tried = false;
}

// The cast of `list` is unchecked, so the caller must pass a std::vector<T*> of the same T. The
// dynamic_cast lets a component be found by an interface that Component itself knows nothing of.
template <class T> bool Collect(Engine::Component& component, void* list) {
    if (T* match = dynamic_cast<T*>(&component)) static_cast<std::vector<T*>*>(list)->push_back(match);
    return false;
}

// Taken before a load starts, so that LoadedSince can tell the new scene by its handle even when
// another loaded scene has the same name.
std::vector<std::uint32_t> LoadedHandles() {
    std::vector<std::uint32_t> handles;
    for (int i = 0; i < Engine::Scenes::LoadedCount(); ++i)
        handles.push_back(Engine::Scenes::At(i).Handle());
    return handles;
}

// The newest loaded scene of that name that was not loaded before: the one a load produced,
// never an older instance of the same name that is still on its way out.
Scene LoadedSince(std::string_view name, const std::vector<std::uint32_t>& before) {
    // Runs from the last scene to the first. With handle 4 noted before the load and scenes 4 and
    // 9 now sharing the name, 9 is returned. If there is no new scene, the result is an empty
    // Scene, which callers detect with IsLoaded.
    for (int i = Engine::Scenes::LoadedCount() - 1; i >= 0; --i) {
        const Scene scene = Engine::Scenes::At(i);
        if (scene.Name() != name) continue;
        bool old = false;
        for (std::uint32_t handle : before)
            old = old || handle == scene.Handle();
        if (!old) return scene;
    }
    return Scene();
}

void StartOnHost(Routine body) { CoroutineHandler::Instance()->StartRoutine(std::move(body)); }

} // namespace

// A target of a change: by name, or by build index with the name the scene table gives it.
struct LoadingHandler::Target {
    std::string name;
    int id = -1;
    bool byId = false;
    // The by-name form makes its target active before preloading it.
    bool activateBeforePreload = false;
};

void LoadingHandler::PreloadScene::OnAsyncCompleted() {
    // Counts before reporting, so with four assets the first completion reports 0.25 and the last
    // 1.0.
    LoadedAssets += 1.0f;
    if (OnProgressChanged) OnProgressChanged(LoadedAssets / static_cast<float>(TotalAssets), Name);
}

bool LoadingHandler::IsLoading() { return State().isLoading; }
ILoadingGUI* LoadingHandler::Interface() { return State().interface.Get(); }
bool LoadingHandler::SaveBetweenSceneChange() { return State().saveBetweenSceneChange; }
void LoadingHandler::SetSaveBetweenSceneChange(bool save) { State().saveBetweenSceneChange = save; }
std::vector<Engine::SceneObject*>& LoadingHandler::RootObjectCache() { return State().rootObjectCache; }

const std::optional<std::vector<std::string>>& LoadingHandler::Scenes() { return State().scenes; }
void LoadingHandler::SetScenes(std::optional<std::vector<std::string>> scenes) {
    State().scenes = std::move(scenes);
}

const std::optional<LoadingHandler::PreloadTable>& LoadingHandler::IPreloadSingletons() {
    LoadingState& state = State();
    // A table that was set or found is returned as it is, and after a failed search the empty
    // value is returned without searching again.
    if (state.preloadSingletons || state.tried) return state.preloadSingletons;
    state.tried = true;
    static const AssemblyTypeResolver::Predicate isGenerated = [](const Engine::Reflect::TypeInfo& type) {
        return type.Name() == GeneratedTypeName;
    };
    const Engine::Reflect::TypeInfo* generated =
        AssemblyTypeResolver::ResolveClassByType(isGenerated, &AssemblyTypeResolver::CoreAssemblies());
    if (generated == nullptr) return state.preloadSingletons;
    const Engine::Reflect::MemberInfo* field = generated->FindMember(GeneratedFieldName);
    // Read writes through an untyped pointer, so the field's type must be exactly PreloadTable
    // before a table's address is handed to it. The static check is what allows the null instance.
    if (field != nullptr && field->is_field && field->is_static &&
        field->access == Engine::Reflect::Access::Public && field->CanRead() && field->type != nullptr &&
        field->type->id == std::type_index(typeid(PreloadTable))) {
        PreloadTable table;
        field->Read(nullptr, &table);
        state.preloadSingletons = std::move(table);
    }
    return state.preloadSingletons;
}

void LoadingHandler::SetIPreloadSingletons(std::optional<PreloadTable> table) {
    LoadingState& state = State();
    state.preloadSingletons = std::move(table);
    // Also set when the given table is empty, so an explicit "no singletons" is not replaced by a
    // look-up. A registry reset drops both the table and this mark.
    state.tried = true;
}

std::string LoadingHandler::ProgressLabel() {
    return Vexo::Loaders::LocalisedText(LoadingSceneLanguageEntry);
}

void LoadingHandler::FillRootObjectCache(Scene scene) { scene.CollectRoots(State().rootObjectCache); }

// ---- the change

Routine LoadingHandler::LoadingCoroutine(std::string name) {
    // Init sets the flag this tests. Putting a frame wait between the two would let two requests
    // both pass and run at once.
    if (IsLoading()) co_return;
    std::vector<Target> targets(1);
    targets[0].name = std::move(name);
    targets[0].activateBeforePreload = true;
    co_await Init();
    co_await LoadTargets(std::move(targets));
}

Routine LoadingHandler::LoadingCoroutine(int id) {
    if (IsLoading()) co_return;
    std::vector<Target> targets(1);
    targets[0].id = id;
    targets[0].byId = true;
    co_await Init();
    co_await LoadTargets(std::move(targets));
}

Routine LoadingHandler::LoadingCoroutine(std::vector<std::string> names) {
    if (IsLoading()) co_return;
    // Tested before Init, so an empty request leaves the current scene loaded and isLoading false.
    if (names.empty()) {
        Engine::Log::Error("Scene change without a target scene");
        co_return;
    }
    std::vector<Target> targets;
    for (std::string& name : names) {
        targets.emplace_back();
        targets.back().name = std::move(name);
    }
    co_await Init();
    co_await LoadTargets(std::move(targets));
}

Routine LoadingHandler::LoadingCoroutine(std::vector<int> ids) {
    if (IsLoading()) co_return;
    if (ids.empty()) {
        Engine::Log::Error("Scene change without a target scene");
        co_return;
    }
    std::vector<Target> targets;
    for (int id : ids) {
        targets.emplace_back();
        targets.back().id = id;
        targets.back().byId = true;
    }
    co_await Init();
    co_await LoadTargets(std::move(targets));
}

// Prepares the change in a fixed order: overlay loaded, panel initialised, overlay active, data
// saved, old scene unloaded, then the overlay's components and the singletons preloaded. When it
// ends, the targets can be loaded.
Routine LoadingHandler::Init() {
    LoadingState& state = State();
    state.isLoading = true;
    // Noted now because the overlay becomes the active scene further down, and the old scene could
    // no longer be found this way.
    const Scene previous = Engine::Scenes::Active();

    const std::vector<std::uint32_t> before = LoadedHandles();
    co_await Engine::Scenes::LoadAdditive(LoadingSceneName);
    co_await NextFrame{};
    const Scene loading = LoadedSince(LoadingSceneName, before);
    state.loadingScene = loading;

    FillRootObjectCache(loading);
    // Drops the panel of an earlier change, so an overlay without a panel leaves none set. The
    // first root that has one wins.
    state.interface = nullptr;
    for (Engine::SceneObject* root : state.rootObjectCache) {
        if (ILoadingGUI* panel = root->GetComponent<ILoadingGUI>()) {
            state.interface = panel;
            break;
        }
    }
    if (ILoadingGUI* panel = state.interface.Get()) co_await panel->Initialize();

    // The overlay must be active before the old scene is unloaded, so that an active scene
    // remains. Saving comes in between, while the old scene is still loaded.
    co_await ActivateSceneCoroutine(loading);
    if (state.saveBetweenSceneChange) StorageManager::SaveAll();

    // Read before the unload, while the scene can still give its index, because the event below
    // needs it.
    const int previousIndex = previous.BuildIndex();
    if (previous.IsLoaded()) Engine::Scenes::Unload(previous);
    GameManager::OnSceneUnloaded(previousIndex);

    co_await Preload(loading);
    GameManager::BetweenSceneLoad(false);
    co_await ProtoSync();
}

// Handles the targets strictly one after another. None is passed to ActivateScene until all are
// loaded and preloaded, so a failed target ends the change before the activation events of the
// others.
Routine LoadingHandler::LoadTargets(std::vector<Target> targets) {
    std::vector<Scene> loaded;
    for (Target& target : targets) {
        // LoadTarget hands its scene back through this shared object, as the routine itself
        // returns no value.
        auto scene = std::make_shared<Scene>();
        co_await LoadTarget(target, scene);
        if (!scene->IsLoaded()) {
            // Nothing would ever report it loaded: end the change rather than wait for ever.
            const std::string which =
                target.byId ? "at build index " + std::to_string(target.id) : "\"" + target.name + "\"";
            Engine::Log::Error("Scene change could not load the scene " + which);
            State().isLoading = false;
            co_return;
        }
        if (target.activateBeforePreload) Engine::Scenes::SetActive(*scene);
        co_await Preload(*scene, State().interface);
        loaded.push_back(*scene);
    }
    // Only the last target carries the finish flag: three scenes give false, false, true, so the
    // overlay is closed once. The last one also stays the active scene, since each call sets its
    // own active.
    for (std::size_t i = 0; i < loaded.size(); ++i)
        ActivateScene(loaded[i], i + 1 == loaded.size());
}

Routine LoadingHandler::LoadTarget(Target target, std::shared_ptr<Scene> loaded) {
    if (target.byId) {
        // A load by id still needs a name, because LoadedSince searches by it. The Scenes table
        // goes first, and an id outside it, such as 2 in a table of two, falls back to the
        // engine's name.
        const std::optional<std::vector<std::string>>& table = Scenes();
        const bool listed = table && target.id >= 0 && static_cast<std::size_t>(target.id) < table->size();
        target.name =
            listed ? (*table)[static_cast<std::size_t>(target.id)] : Engine::Scenes::NameAt(target.id);
    }
    // Must come before the load is started, or the new scene could be counted among the old ones
    // and never be found.
    const std::vector<std::uint32_t> before = LoadedHandles();
    Engine::PendingOperation load = target.byId ? Engine::Scenes::LoadAdditive(target.id)
                                              : Engine::Scenes::LoadAdditive(target.name);
    co_await LoadSceneAdditive(load, State().interface);
    *loaded = LoadedSince(target.name, before);
}

Routine LoadingHandler::LoadSceneAdditive(std::string name, Engine::Ref<ILoadingGUI> interf) {
    co_await LoadSceneAdditive(Engine::Scenes::LoadAdditive(name), interf);
}

Routine LoadingHandler::LoadSceneAdditive(int id, Engine::Ref<ILoadingGUI> interf) {
    co_await LoadSceneAdditive(Engine::Scenes::LoadAdditive(id), interf);
}

Routine LoadingHandler::LoadSceneAdditive(Engine::PendingOperation async, Engine::Ref<ILoadingGUI> interf) {
    // Tests whether a panel was passed at all, so the label is looked up only when there is
    // something to show it. Whether the panel still exists is asked anew on each frame below.
    const bool reports = interf.Id() != 0;
    const std::string label = reports ? ProgressLabel() : std::string();
    while (!async.IsDone()) {
        if (ILoadingGUI* panel = interf.Get()) panel->OnProgressChanged(async.Progress(), label);
        co_await NextFrame{};
    }
    // The loop ends as soon as the load is done, without reporting that state, so the full value
    // is sent here.
    if (ILoadingGUI* panel = interf.Get()) panel->OnProgressChanged(1.0f, label);
    co_await NextFrame{};
}

// Starts AsyncPreload on each IPreload found in the scene and waits until all have reported. The
// preloads are started in one pass without waiting for each other, unlike the singletons in
// ProtoSync.
Routine LoadingHandler::Preload(Scene scene, Engine::Ref<ILoadingGUI> interf) {
    using Lists = Vexo::Helpers::ListPool<IPreload*>;
    std::vector<IPreload*>* components = Lists::Get();
    FillRootObjectCache(scene);
    for (Engine::SceneObject* root : State().rootObjectCache)
        root->VisitSubtree(true, &Collect<IPreload>, components);
    // With nothing to preload, the routine still takes one frame. The pooled list has to be
    // released on this exit as well as at the end.
    if (components->empty()) {
        co_await NextFrame{};
        Lists::Release(components);
        co_return;
    }
    // Shared with the completions, which may arrive after this routine was stopped.
    auto waiting = std::make_shared<PreloadScene>();
    // Total, name and progress handler are set before the first AsyncPreload, because a component
    // may complete inside that call and OnAsyncCompleted divides by the total.
    waiting->TotalAssets = static_cast<int>(components->size());
    waiting->Name = ProgressLabel();
    if (interf.Id() != 0) {
        waiting->OnProgressChanged = [interf](float progress, const std::string& name) {
            if (ILoadingGUI* panel = interf.Get()) panel->OnProgressChanged(progress, name);
        };
    }
    // A preload may destroy another component at once; handles keep the walk safe, and a
    // component gone before its turn counts as done so the change does not wait for it.
    std::vector<Engine::Ref<IPreload>> live(components->begin(), components->end());
    for (const Engine::Ref<IPreload>& ref : live) {
        if (IPreload* component = ref.Get()) {
            // The callback holds its own reference to the counter. If the first of three
            // components destroys the second, the count still reaches three, as the second is
            // counted in the other branch.
            component->AsyncPreload([waiting] { waiting->OnAsyncCompleted(); });
        } else {
            waiting->OnAsyncCompleted();
        }
    }
    co_await *waiting;
    Lists::Release(components);
}

Routine LoadingHandler::ProtoSync() {
    // A copy: the table may be replaced while the singletons load.
    const std::optional<PreloadTable> table = IPreloadSingletons();
    if (!table) {
        co_await NextFrame{};
        co_return;
    }
    // One at a time in table order: a singleton starts only after the one before it has reported,
    // so a later one may rely on an earlier one.
    for (const std::shared_ptr<IPreloadSingleton>& singleton : *table)
        co_await PreloadSingleton(singleton);
    co_await NextFrame{};
}

Routine LoadingHandler::PreloadSingleton(std::shared_ptr<IPreloadSingleton> singleton) {
    if (!singleton) co_return;
    // On the heap and shared with the callback, which may still write to it after this routine has
    // been stopped.
    auto finished = std::make_shared<bool>(false);
    if (ILoadingGUI* panel = Interface()) panel->OnProgressChanged(0.0f, singleton->Name());
    singleton->AsyncPreload([finished] { *finished = true; });
    // Tested before the first wait, so a singleton that completes inside AsyncPreload costs no
    // extra frame.
    while (!*finished)
        co_await NextFrame{};
}

// Used for the overlay: it reports the scene as activated but, unlike ActiveSceneChanged, does not
// report it as loaded or finish the change.
Routine LoadingHandler::ActivateSceneCoroutine(Scene scene) {
    Engine::Scenes::SetActive(scene);
    co_await NextFrame{};
    PreWarmSingletons(scene);
    GameManager::OnSceneActivated(scene.BuildIndex());
}

void LoadingHandler::ActivateScene(Scene scene) { ActivateScene(scene, true); }

void LoadingHandler::ActivateScene(Scene scene, bool finish) {
    Engine::Scenes::SetActive(scene);
    // The scene is already active here, but pre-warming and the activation events wait for the
    // routine.
    StartOnHost(WaitTillSceneLoaded(scene, finish));
}

Routine LoadingHandler::WaitTillSceneLoaded(Scene scene) { return WaitTillSceneLoaded(scene, true); }

Routine LoadingHandler::WaitTillSceneLoaded(Scene scene, bool finish) {
    // A scene that is already loaded, as LoadTargets passes it, skips the loop and is reported
    // without a frame's delay.
    while (!scene.IsLoaded())
        co_await NextFrame{};
    ActiveSceneChanged(Scene(), scene, finish);
}

void LoadingHandler::PreWarmSingletons(Scene scene) {
    using Lists = Vexo::Helpers::ListPool<ISingleton*>;
    std::vector<ISingleton*>* singletons = Lists::Get();
    FillRootObjectCache(scene);
    for (Engine::SceneObject* root : State().rootObjectCache)
        root->VisitSubtree(true, &Collect<ISingleton>, singletons);
    // Runs after the scan is complete, so a PreWarm that adds objects or scans a scene itself does
    // not disturb the walk over the shared root list.
    for (ISingleton* singleton : *singletons)
        singleton->PreWarm();
    Lists::Release(singletons);
}

void LoadingHandler::ActiveSceneChanged(Scene fromScene, Scene toScene) {
    ActiveSceneChanged(fromScene, toScene, true);
}

void LoadingHandler::ActiveSceneChanged(Scene fromScene, Scene toScene, bool finish) {
    (void)fromScene;
    // Singletons are warmed before the two events, so that handlers find them ready.
    PreWarmSingletons(toScene);
    GameManager::OnSceneActivated(toScene.BuildIndex());
    GameManager::OnSceneLoaded(toScene.BuildIndex());
    if (!finish) return;
    // Without a panel the change ends at once. With one, the overlay has to stay until OnFinish
    // has run, which takes a routine.
    if (Interface() == nullptr) {
        OnFinished();
    } else {
        StartOnHost(Finishing());
    }
}

Routine LoadingHandler::Finishing() {
    // Looked up again because the panel may be gone by the time this runs. The change is finished
    // either way, so isLoading cannot stay set for lack of a panel.
    if (ILoadingGUI* panel = Interface()) co_await panel->OnFinish();
    OnFinished();
}

void LoadingHandler::OnFinished() {
    LoadingState& state = State();
    // Prefers the overlay that Init recorded. The search by name serves only when that one is not
    // loaded, for instance when ActivateScene was called without a change.
    const Scene loading =
        state.loadingScene.IsLoaded() ? state.loadingScene : Engine::Scenes::ByName(LoadingSceneName);
    const int index = loading.BuildIndex();
    if (loading.IsLoaded()) Engine::Scenes::Unload(loading);
    GameManager::OnSceneUnloaded(index);
    // Cleared after the unload has been requested and reported, so new changes are refused until
    // then.
    state.isLoading = false;
}
