/*
 * Forwards static calls to the scene loader of the current host, so callers need no host of their
 * own. It keeps no scene state; what it adds is the lookup of scenes by name, bounds checks on
 * indices and log messages for names that are not found. Loads and unloads asked for here are
 * merely queued, and the returned operation tells when they are done.
 */
#include "Engine/scenes/Scenes.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/scenes/SceneLoader.h"

namespace Engine {

namespace {
// Fetched anew on each call, so a change of current host takes effect at once. Unlike the queries
// on Scene, these calls need a current host.
SceneLoader& Manager() { return Host::Current().Scenes(); }

int IndexOrLog(std::string_view name) {
    const int index = Manager().IndexOf(name);
    if (index < 0) Log::Error("the scene \"" + std::string(name) + "\" is not in the build table");
    return index;
}
} // namespace

void Scenes::SetBuildTable(std::vector<std::string> names) { Manager().SetBuildTable(std::move(names)); }
int Scenes::BuildCount() { return static_cast<int>(Manager().BuildTable().size()); }

// The reference points into the build table and goes stale when SetBuildTable replaces it.
const std::string& Scenes::NameAt(int buildIndex) {
    static const std::string none;
    const auto& table = Manager().BuildTable();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(table.size())) return none;
    return table[static_cast<std::size_t>(buildIndex)];
}

int Scenes::IndexOf(std::string_view name) { return Manager().IndexOf(name); }
void Scenes::Register(std::string name, Builder builder) { Manager().Register(std::move(name), std::move(builder)); }

PendingOperation Scenes::Load(int buildIndex) { return Manager().RequestLoad(buildIndex, LoadMode::Single); }

PendingOperation Scenes::Load(std::string_view name) {
    const int index = IndexOrLog(name);
    // A bad name was already logged by IndexOrLog, so returning here avoids a second message from
    // RequestLoad about index -1.
    return index < 0 ? PendingOperation() : Manager().RequestLoad(index, LoadMode::Single);
}

PendingOperation Scenes::LoadAdditive(int buildIndex) {
    return Manager().RequestLoad(buildIndex, LoadMode::Additive);
}

PendingOperation Scenes::LoadAdditive(std::string_view name) {
    const int index = IndexOrLog(name);
    return index < 0 ? PendingOperation() : Manager().RequestLoad(index, LoadMode::Additive);
}

PendingOperation Scenes::Unload(std::string_view name) {
    const Scene scene = Manager().ByName(name);
    // Checked here so that the log can give the name; RequestUnload knows just the handle.
    if (!scene.IsValid()) {
        Log::Error("cannot unload \"" + std::string(name) + "\": no loaded scene has that name");
        return PendingOperation();
    }
    return Manager().RequestUnload(scene);
}

PendingOperation Scenes::Unload(Scene scene) { return Manager().RequestUnload(scene); }

Scene Scenes::Active() { return Manager().Active(); }
bool Scenes::SetActive(Scene scene) { return Manager().SetActive(scene); }
Scene Scenes::ByName(std::string_view name) { return Manager().ByName(name); }
Scene Scenes::ByBuildIndex(int buildIndex) { return Manager().ByBuildIndex(buildIndex); }
int Scenes::LoadedCount() { return static_cast<int>(Manager().Loaded().size()); }

// Positions shift when an earlier scene goes: after unloading At(0), the former At(1) is the new
// At(0). Keep the Scene value rather than the index.
Scene Scenes::At(int index) {
    const auto& loaded = Manager().Loaded();
    if (index < 0 || index >= static_cast<int>(loaded.size())) return Scene();
    return Manager().HandleOf(*loaded[static_cast<std::size_t>(index)]);
}

Scene Scenes::KeptAcrossLoads() { return Manager().HandleOf(Manager().Kept()); }
void Scenes::KeepAcrossLoads(SceneObject& object) { Manager().KeepAcrossLoads(object); }
bool Scenes::MoveToScene(SceneObject& object, Scene scene) { return Manager().MoveToScene(object, scene); }

int Scenes::AddLoadedHandler(LoadedHandler handler) { return Manager().AddLoadedHandler(std::move(handler)); }
void Scenes::RemoveLoadedHandler(int id) { Manager().RemoveLoadedHandler(id); }
int Scenes::AddUnloadedHandler(UnloadedHandler handler) { return Manager().AddUnloadedHandler(std::move(handler)); }
void Scenes::RemoveUnloadedHandler(int id) { Manager().RemoveUnloadedHandler(id); }

void Scenes::SetLoadFrames(int frames) { Manager().SetLoadFrames(frames); }
int Scenes::LoadFrames() { return Manager().LoadFrames(); }

} // namespace Engine
