#pragma once

#include "Engine/routines/PendingOperation.h"
#include "Engine/scenes/Scene.h"
#include "Engine/scenes/SceneRecord.h"
#include "Engine/scenes/Scenes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Host;

// The host's scene state behind the Scenes facade.
class SceneLoader {
public:
    explicit SceneLoader(Host& host);
    ~SceneLoader();

    void SetBuildTable(std::vector<std::string> names) { buildTable_ = std::move(names); }
    const std::vector<std::string>& BuildTable() const { return buildTable_; }
    int IndexOf(std::string_view name) const;
    void Register(std::string name, Scenes::Builder builder);

    PendingOperation RequestLoad(int buildIndex, LoadMode mode);
    PendingOperation RequestUnload(Scene scene);
    // Builds, wakes and announces a scene at once (the first scene at boot).
    Scene LoadNow(int buildIndex, LoadMode mode);
    // Runs due operations; called once per frame at the scene point.
    void RunDue();

    SceneRecord* Find(Scene scene) const;
    SceneRecord* Find(uint32_t handle) const;
    Scene HandleOf(const SceneRecord& record) const { return Scene(record.handle); }
    // Before any scene is loaded: the holder of the objects made so far.
    Scene Active();
    bool SetActive(Scene scene);
    Scene ByName(std::string_view name) const;
    Scene ByBuildIndex(int buildIndex) const;
    const std::vector<SceneRecord*>& Loaded() const { return loaded_; }
    SceneRecord& Kept();
    void KeepAcrossLoads(SceneObject& object);
    bool MoveToScene(SceneObject& object, Scene scene);
    SceneRecord& Templates() { return *templates_; }
    // Where new roots go when nothing else is being built.
    SceneRecord& ActiveRecord();
    // Every scene searches walk: loaded ones, then the kept one, then the before-first one.
    template <class F>
    void ForEachSearchable(F&& f) const {
        for (SceneRecord* record : loaded_) f(*record);
        if (kept_) f(*kept_);
        if (beforeFirst_) f(*beforeFirst_);
    }
    void ForEachRecord(const std::function<void(SceneRecord&)>& f);

    int AddLoadedHandler(Scenes::LoadedHandler handler);
    void RemoveLoadedHandler(int id);
    int AddUnloadedHandler(Scenes::UnloadedHandler handler);
    void RemoveUnloadedHandler(int id);

    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    int LoadFrames() const { return loadFrames_; }

private:
    struct Pending {
        enum class Kind { Load, Unload } kind = Kind::Load;
        LoadMode mode = LoadMode::Single;
        int buildIndex = -1;
        uint32_t target = 0; // the scene to unload
        int framesLeft = 1;
        int framesTotal = 1;
        PendingOperation operation;
    };

    SceneRecord& NewRecord(SceneRecord::Kind kind, std::string name, int buildIndex);
    void EraseRecord(SceneRecord& record);
    void Unload(SceneRecord& record);
    void MoveRoot(SceneObject& object, SceneRecord& record);
    void RaiseLoaded(Scene scene, LoadMode mode);
    void RaiseUnloaded(Scene scene);

    Host& host_;
    std::vector<std::string> buildTable_;
    std::unordered_map<std::string, Scenes::Builder> builders_;
    std::vector<std::unique_ptr<SceneRecord>> records_;
    std::vector<SceneRecord*> loaded_; // load order
    SceneRecord* kept_ = nullptr;
    SceneRecord* beforeFirst_ = nullptr;
    SceneRecord* templates_ = nullptr;
    uint32_t active_ = 0;
    uint32_t nextHandle_ = 1;
    std::vector<Pending> pending_;
    int loadFrames_ = 2;

    struct LoadedSubscription {
        int id;
        Scenes::LoadedHandler handler;
    };
    struct UnloadedSubscription {
        int id;
        Scenes::UnloadedHandler handler;
    };
    std::vector<LoadedSubscription> loadedHandlers_;
    std::vector<UnloadedSubscription> unloadedHandlers_;
    int nextHandlerId_ = 1;
};

} // namespace Engine
