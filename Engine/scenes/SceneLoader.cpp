/*
 * Owns the scene records of one host and carries out loading, unloading and the moving of root
 * objects between scenes. RequestLoad and RequestUnload just queue work; RunDue counts it down
 * once per frame, then calls LoadNow or Unload, which build or destroy objects and notify
 * handlers. records_ owns the records, while loaded_, kept_, beforeFirst_ and templates_ are plain
 * pointers into it, so a record has to leave through EraseRecord. The active scene is kept as a
 * handle and looked up again on use.
 */
#include "Engine/scenes/SceneLoader.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <algorithm>
#include <exception>

namespace Engine {

namespace {
// Keeps the creation target balanced when a builder throws.
class BuildScope {
public:
    BuildScope(Host& host, SceneRecord& record) : host_(host), record_(record) {
        // While this flag is set LifeCycleRuns() is false, which holds objects back until LoadNow
        // wakes them.
        record_.building = true;
        host_.PushCreationTarget(&record_);
    }
    ~BuildScope() {
        host_.PopCreationTarget();
        record_.building = false;
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Host& host_;
    SceneRecord& record_;
};
} // namespace

SceneLoader::SceneLoader(Host& host) : host_(host) {
    templates_ = &NewRecord(SceneRecord::Kind::Templates, "", -1);
}

SceneLoader::~SceneLoader() = default;

SceneRecord& SceneLoader::NewRecord(SceneRecord::Kind kind, std::string name, int buildIndex) {
    auto record = std::make_unique<SceneRecord>();
    // Handles count up from 1 and are not recycled on erase, so 0 can mean no scene and an old
    // Scene value does not match a newer record.
    record->handle = nextHandle_++;
    record->kind = kind;
    record->name = std::move(name);
    record->buildIndex = buildIndex;
    records_.push_back(std::move(record));
    return *records_.back();
}

// The plain pointers are dropped before the owning entry, since erasing that entry frees the
// record and leaves the caller's reference dangling. active_ is not touched here; Unload moves it
// beforehand.
void SceneLoader::EraseRecord(SceneRecord& record) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &record), loaded_.end());
    if (beforeFirst_ == &record) beforeFirst_ = nullptr;
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [&record](const std::unique_ptr<SceneRecord>& r) { return r.get() == &record; }),
                   records_.end());
}

int SceneLoader::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildTable_.size(); ++i) {
        if (buildTable_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void SceneLoader::Register(std::string name, Scenes::Builder builder) { builders_[std::move(name)] = std::move(builder); }

SceneRecord* SceneLoader::Find(uint32_t handle) const {
    if (handle == 0) return nullptr;
    for (const auto& record : records_) {
        // The templates record has a handle like the others but is hidden here, so no Scene value
        // can reach it.
        if (record->handle == handle) return record->kind == SceneRecord::Kind::Templates ? nullptr : record.get();
    }
    return nullptr;
}

SceneRecord* SceneLoader::Find(Scene scene) const { return Find(scene.Handle()); }

Scene SceneLoader::Active() { return Scene(ActiveRecord().handle); }

bool SceneLoader::SetActive(Scene scene) {
    SceneRecord* record = Find(scene);
    // A scene whose builder is still running has loaded == false and is refused, as is the
    // kept-across-loads scene.
    if (record == nullptr || record->kind != SceneRecord::Kind::Loaded || !record->loaded) return false;
    active_ = record->handle;
    return true;
}

Scene SceneLoader::ByName(std::string_view name) const {
    // Walking backwards makes the newest load win: with A, B, A loaded, asking for A gives the
    // third.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) {
        if ((*it)->name == name) return Scene((*it)->handle);
    }
    return Scene();
}

Scene SceneLoader::ByBuildIndex(int buildIndex) const {
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) {
        if ((*it)->buildIndex == buildIndex) return Scene((*it)->handle);
    }
    return Scene();
}

SceneRecord& SceneLoader::Kept() {
    if (kept_ == nullptr) {
        kept_ = &NewRecord(SceneRecord::Kind::KeptAcrossLoads, "KeptAcrossLoads", -1);
        kept_->loaded = true;
    }
    return *kept_;
}

void SceneLoader::KeepAcrossLoads(SceneObject& object) {
    if (!object.IsAlive() || object.IsTemplate() || object.GetTransform().Parent() != nullptr) {
        Log::Warning("only a live root object can be kept across loads", &object);
        return;
    }
    MoveRoot(object, Kept());
}

bool SceneLoader::MoveToScene(SceneObject& object, Scene scene) {
    SceneRecord* record = Find(scene);
    if (record == nullptr || !record->loaded || !object.IsAlive() || object.IsTemplate() ||
        object.GetTransform().Parent() != nullptr)
        return false;
    MoveRoot(object, *record);
    return true;
}

void SceneLoader::MoveRoot(SceneObject& object, SceneRecord& record) {
    if (object.scene_ == &record) return;
    // Detach comes before PushBack because PushBack ignores an object that is still marked as a
    // listed root.
    object.GetTransform().Detach();
    record.roots.PushBack(&object);
    object.GetTransform().SetSubtreeScene(&record);
}

SceneRecord& SceneLoader::ActiveRecord() {
    // Besides the time before the first load, active_ finds nothing once a single load has
    // unloaded the last scene. Roots sent here in that gap collect in beforeFirst_, and LoadNow
    // hands them to the new scene.
    if (SceneRecord* active = Find(active_)) return *active;
    if (beforeFirst_ == nullptr) beforeFirst_ = &NewRecord(SceneRecord::Kind::BeforeFirst, "", -1);
    return *beforeFirst_;
}

void SceneLoader::ForEachRecord(const std::function<void(SceneRecord&)>& f) {
    // Iterating over a copy lets f add records, which are then not visited. It must not erase a
    // record that is still ahead.
    std::vector<SceneRecord*> all;
    for (const auto& record : records_) all.push_back(record.get());
    for (SceneRecord* record : all) f(*record);
}

PendingOperation SceneLoader::RequestLoad(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildTable_.size())) {
        Log::Error("scene " + std::to_string(buildIndex) + " is not in the build table");
        return PendingOperation();
    }
    Pending pending;
    pending.kind = Pending::Kind::Load;
    pending.mode = mode;
    pending.buildIndex = buildIndex;
    pending.framesTotal = pending.framesLeft = mode == LoadMode::Single ? 1 : loadFrames_;
    pending.operation = PendingOperation::Create();
    pending_.push_back(pending);
    return pending.operation;
}

PendingOperation SceneLoader::RequestUnload(Scene scene) {
    SceneRecord* record = Find(scene);
    if (record == nullptr || record->kind != SceneRecord::Kind::Loaded || !record->loaded) {
        Log::Error("cannot unload a scene that is not loaded");
        return PendingOperation();
    }
    // Queued unloads count as already done, so that together they cannot empty the host. With two
    // scenes loaded and one unload queued, 2 <= 1 + 1 refuses another; with three loaded it passes
    // and one scene remains.
    std::size_t unloading = 0;
    for (const Pending& pending : pending_) {
        if (pending.kind == Pending::Kind::Unload) ++unloading;
    }
    if (loaded_.size() <= unloading + 1) {
        Log::Error("cannot unload \"" + record->name + "\": it is the last loaded scene");
        return PendingOperation();
    }
    Pending pending;
    pending.kind = Pending::Kind::Unload;
    pending.target = record->handle;
    pending.framesTotal = pending.framesLeft = loadFrames_;
    pending.operation = PendingOperation::Create();
    pending_.push_back(pending);
    return pending.operation;
}

void SceneLoader::RunDue() {
    if (pending_.empty()) return;
    // Due entries are moved out and pending_ is compacted before anything runs, because builders
    // and handlers may queue new requests into pending_. Those requests wait for a later RunDue,
    // and due ones run in request order.
    std::vector<Pending> due;
    const std::size_t count = pending_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Pending& pending = pending_[i];
        if (--pending.framesLeft <= 0) {
            due.push_back(std::move(pending));
            continue;
        }
        // With framesTotal 2, the first pass leaves framesLeft at 1 and reports (2 - 1) / 2 = 0.5;
        // the second reaches 0 and makes the entry due.
        pending.operation.SetProgress(static_cast<float>(pending.framesTotal - pending.framesLeft) /
                                      static_cast<float>(pending.framesTotal));
        if (kept != i) pending_[kept] = std::move(pending);
        ++kept;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept),
                   pending_.begin() + static_cast<std::ptrdiff_t>(count));
    for (Pending& pending : due) {
        if (pending.kind == Pending::Kind::Load) {
            LoadNow(pending.buildIndex, pending.mode);
        } else if (SceneRecord* record = Find(pending.target)) {
            Unload(*record);
        }
        pending.operation.Complete();
    }
}

// The index is not checked here; RequestLoad does that for queued loads, and direct callers must
// pass one inside the build table.
Scene SceneLoader::LoadNow(int buildIndex, LoadMode mode) {
    if (mode == LoadMode::Single) {
        // A copy, because each Unload erases its record from loaded_.
        std::vector<SceneRecord*> previous = loaded_;
        for (SceneRecord* record : previous) Unload(*record);
    }
    const std::string& name = buildTable_[static_cast<std::size_t>(buildIndex)];
    SceneRecord& record = NewRecord(SceneRecord::Kind::Loaded, name, buildIndex);
    loaded_.push_back(&record);
    auto builder = builders_.find(name);
    if (builder != builders_.end() && builder->second) {
        BuildScope scope(host_, record);
        // A builder that throws does not cancel the load: the roots it made so far stay, and the
        // scene goes on to be marked loaded, woken and announced.
        try {
            builder->second();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    record.loaded = true;
    // Taken before the early objects join, so the wake pass below covers just the roots this
    // builder made.
    const std::vector<SceneObject*> built = record.roots.ToVector();

    // Objects made before any scene existed belong to the first one, ahead of its own.
    if (beforeFirst_ != nullptr) {
        const std::vector<SceneObject*> early = beforeFirst_->roots.ToVector();
        for (SceneObject* object : early) {
            // InsertFront skips objects still marked as listed, so each one has to leave the old
            // list first.
            beforeFirst_->roots.Remove(object);
            object->GetTransform().SetSubtreeScene(&record);
        }
        record.roots.InsertFront(early);
        EraseRecord(*beforeFirst_);
    }
    // An additive load becomes active only when no scene is. This is settled before waking, so
    // wake callbacks already see the right active scene.
    if (mode == LoadMode::Single || Find(active_) == nullptr) active_ = record.handle;

    const Scene scene(record.handle);
    for (SceneObject* root : built) {
        // Waking an earlier root can destroy a later one in the list.
        if (root->IsAlive()) host_.WakeSubtree(*root);
    }
    RaiseLoaded(scene, mode);
    return scene;
}

void SceneLoader::Unload(SceneRecord& record) {
    // The active scene moves on before anything is destroyed, so that new roots made by destroy
    // callbacks do not default to the dying scene. The first other scene in load order takes over;
    // with none left, active_ stays 0.
    if (active_ == record.handle) {
        active_ = 0;
        for (SceneRecord* other : loaded_) {
            if (other != &record) {
                active_ = other->handle;
                break;
            }
        }
    }
    std::vector<SceneObject*> roots = record.roots.ToVector();
    for (SceneObject* root : roots) host_.DestroyNow(*root);
    // Whatever a destroy callback created here goes without callbacks.
    roots = record.roots.ToVector();
    for (SceneObject* root : roots) host_.ReleaseSilently(*root);
    record.loaded = false;
    // The record is erased only after the handlers ran, so they can still read the scene's name
    // and build index, although IsLoaded() is already false. Loaded() also still lists it at this
    // point.
    const Scene scene(record.handle);
    RaiseUnloaded(scene);
    EraseRecord(record);
}

void SceneLoader::RaiseLoaded(Scene scene, LoadMode mode) {
    std::vector<Scenes::LoadedHandler> handlers;
    for (const auto& subscription : loadedHandlers_) handlers.push_back(subscription.handler);
    // Each handler has its own try block, so one that throws does not keep the rest from being
    // told.
    for (auto& handler : handlers) {
        try {
            handler(scene, mode);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

void SceneLoader::RaiseUnloaded(Scene scene) {
    std::vector<Scenes::UnloadedHandler> handlers;
    for (const auto& subscription : unloadedHandlers_) handlers.push_back(subscription.handler);
    for (auto& handler : handlers) {
        try {
            handler(scene);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

int SceneLoader::AddLoadedHandler(Scenes::LoadedHandler handler) {
    // Both handler lists draw ids from the same counter, so an id passed to the wrong remove
    // method matches nothing.
    const int id = nextHandlerId_++;
    loadedHandlers_.push_back(LoadedSubscription{id, std::move(handler)});
    return id;
}

void SceneLoader::RemoveLoadedHandler(int id) {
    std::erase_if(loadedHandlers_, [id](const LoadedSubscription& s) { return s.id == id; });
}

int SceneLoader::AddUnloadedHandler(Scenes::UnloadedHandler handler) {
    const int id = nextHandlerId_++;
    unloadedHandlers_.push_back(UnloadedSubscription{id, std::move(handler)});
    return id;
}

void SceneLoader::RemoveUnloadedHandler(int id) {
    std::erase_if(unloadedHandlers_, [id](const UnloadedSubscription& s) { return s.id == id; });
}

} // namespace Engine
