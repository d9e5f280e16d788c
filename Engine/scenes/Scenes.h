#pragma once

#include "Engine/routines/PendingOperation.h"
#include "Engine/scenes/Scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

enum class LoadMode { Single, Additive };

// The scenes of the current host: the build table (index -> name), a builder per scene name,
// loads and unloads, the active scene and the scene kept across loads.
//
// Loads and unloads complete at the scene point of a later frame (right after the time
// update): a single load in the next frame; additive loads and unloads after
// `LoadFrames()` frames, with progress rising from 0 to 1 on the way. Completing a load
// builds the scene's objects, wakes the active ones and raises scene-loaded; their Start
// runs later in that frame. Completing an unload destroys the scene's objects (OnDisable,
// OnDestroy) and raises scene-unloaded.
class Scenes {
public:
    // Objects created while the builder runs land in the scene being built; they wake when
    // the builder has returned.
    using Builder = std::function<void()>;
    using LoadedHandler = std::function<void(Scene, LoadMode)>;
    using UnloadedHandler = std::function<void(Scene)>;

    static void SetBuildTable(std::vector<std::string> names);
    static int BuildCount();
    // "" outside the table.
    static const std::string& NameAt(int buildIndex);
    // -1 when not in the table.
    static int IndexOf(std::string_view name);
    // A scene without a builder loads empty.
    static void Register(std::string name, Builder builder);

    // Single load: every scene except the kept-across-loads one is unloaded, then the target
    // is loaded and made active, in the next frame. A name or index outside the build table
    // is refused with a log error (empty, done operation).
    static PendingOperation Load(int buildIndex);
    static PendingOperation Load(std::string_view name);
    static PendingOperation LoadAdditive(int buildIndex);
    static PendingOperation LoadAdditive(std::string_view name);
    // Unloads the newest loaded instance of that name. Unknown names, and the last loaded
    // scene, are refused with a log error (empty, done operation).
    static PendingOperation Unload(std::string_view name);
    static PendingOperation Unload(Scene scene);

    // New objects go into the active scene. Before the first load it is an unnamed,
    // not loaded scene whose objects the first loaded scene takes over.
    static Scene Active();
    // False (and no change) for an invalid or not loaded scene.
    static bool SetActive(Scene scene);
    // The newest loaded scene with that name, else an invalid scene.
    static Scene ByName(std::string_view name);
    static Scene ByBuildIndex(int buildIndex);
    // Loaded scenes in load order (the kept-across-loads scene is not counted).
    static int LoadedCount();
    static Scene At(int index);

    // The scene that is never unloaded (made on first use).
    static Scene KeptAcrossLoads();
    // Moves a root object (with its subtree) into the kept-across-loads scene; a child
    // object is refused with a log warning.
    static void KeepAcrossLoads(SceneObject& object);
    // Moves a root object to the root of another loaded scene. False when not a root or the
    // scene is not loaded.
    static bool MoveToScene(SceneObject& object, Scene scene);

    // Subscriptions answer an id for removal. Handlers run over a snapshot, so subscribing
    // or removing inside a handler affects later notifications only.
    static int AddLoadedHandler(LoadedHandler handler);
    static void RemoveLoadedHandler(int id);
    static int AddUnloadedHandler(UnloadedHandler handler);
    static void RemoveUnloadedHandler(int id);

    // Frames an additive load or an unload takes (at least 1; default 2).
    static void SetLoadFrames(int frames);
    static int LoadFrames();
};

} // namespace Engine
