#pragma once

#include "Engine/objects/NamedCalls.h"
#include "Engine/routines/RoutineScheduler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Object;
class ObjectTable;
class SceneObject;
class Component;
class SceneLoader;
class SoundSystem;
class Interface;
class TemplateStore;
class Drawing;
struct SceneRecord;

enum class StartupWave { BeforeFirstScene, AfterFirstScene };
// Where work of other systems joins the frame: at its start (before time moves), in every
// fixed step (after the components' fixed update), after late update (interface rebuild, then
// render), and at its end (after posted work).
enum class FramePhase { FrameStart, FixedStep, InterfaceRebuild, Render, EndOfFrame };

// The engine host: owns every scene object, the scenes, the templates and the routines, and
// runs the frames. One host at a time (`Current()`); a test builds a fresh one and drives it
// with `Step`. Everything runs on the main thread; only `Post` may be called from others.
//
// One frame (`Step`): frame count + 1; frame-start hooks (the input frame); time update; scene
// loads and unloads that are due; 0..n fixed steps driven by scaled time (FixedUpdate in
// creation order, fixed-step hooks (the 2D world's step and contact calls), then the routines
// waiting for a fixed step); pending Start calls; Update; the routine pass; the named calls that
// are due (scaled time); LateUpdate; interface rebuild and render hooks; drawing (cameras, then
// overlays, then visibility calls); the sound pump (the frame's share of output, on unscaled
// time); end of frame: deferred destroys, then posted work, then end-of-frame hooks (the answers
// of finished web requests). An exception escaping a callback is logged with the component as
// context and the frame goes on. Input, the 2D world and the web requests join the frame
// through the hooks as their per-host state is made; the host calls only what it owns.
class Host {
public:
    Host();
    // Tears everything down without callbacks: routines first, then every object.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The live host; throws std::logic_error when there is none.
    static Host& Current();
    static Host* CurrentOrNull() { return current_; }

    // Start-up methods run in registration order within their wave.
    void AddStartup(StartupWave wave, std::function<void()> method);
    // Runs the before-first-scene wave, loads build index 0 (when the build table has one)
    // and wakes it, then runs the after-first-scene wave; scene 0's Start runs in the first
    // frame. A second call does nothing.
    void Boot();
    bool Booted() const { return booted_; }

    // Runs one frame; a negative or non-finite delta counts as 0, and so does a scaled delta
    // that a non-finite time scale made non-finite (the fixed steps could never catch up).
    void Step(float unscaledDelta);

    RoutineScheduler& Routines() { return *routines_; }
    // Component methods called by name after a delay (Component::CallLater).
    NamedCalls& Calls() { return calls_; }
    // Textures, materials, cameras, drawers and the screen buffer of this host.
    Drawing& Draw() { return *drawing_; }
    // The interface of this host (canvases, rebuilds, events), made on first use; its rebuild
    // and overlay hooks join the frame then.
    Interface& Ui();
    Interface* UiIfMade() { return ui_.get(); }
    SoundSystem& Sound() { return *sound_; }

    // Application pause and quit, broadcast to the woken components of active objects in
    // creation order. Pause is sent when the state changes; quit once.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    void Quit();
    bool QuitRequested() const { return quit_; }

    // A renderer of `object` became visible or invisible (tests and the renderer call it).
    void ReportVisibility(SceneObject& object, bool visible);

    // Hooks run at their phase's place in the frame, in registration order (fixed-step hooks
    // once per fixed step, the others once per frame).
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // Queues work for the end of the current (or next) frame; thread-safe.
    void Post(std::function<void()> work);

    // Per-host state of systems the host itself does not know (simulated services, the
    // platform bridge, the physics worlds, queued input): one object of each type, made as
    // `T(Host&)` (or `T()`) on first use and freed with the host after its scene objects.
    template <class T> T& Attached();
    // The running host's `Attached<T>()`, for the static facades of per-game state; throws
    // std::logic_error when no host runs.
    template <class T> static T& CurrentAttached() { return Current().Attached<T>(); }
    // Process-wide: a layer above the engine that keeps per-game state in statics of its own
    // registers once how to drop it; every host runs these as it ends (in registration order,
    // after its objects are freed and it stopped being the current host), so the next one
    // starts clean. Registering the same function again does nothing.
    static void AddTeardown(void (*drop)());

    // Time (see Time for the meaning of each value).
    int FrameCount() const { return frameCount_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
    float UnscaledDeltaTime() const { return inFixedStep_ ? fixedDelta_ : unscaledDelta_; }
    double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double RealTime() const { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float FixedDeltaTime() const { return fixedDelta_; }
    void SetFixedDeltaTime(float step) { fixedDelta_ = step; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
    bool InFixedStep() const { return inFixedStep_; }

    // Internal plumbing for objects, scenes and templates.
    SceneLoader& Scenes() { return *scenes_; }
    TemplateStore& Templates() { return *templates_; }
    // Where SceneObject::Create puts new roots.
    SceneRecord* CreationTarget();
    void PushCreationTarget(SceneRecord* record);
    void PopCreationTarget();

    void RegisterComponent(Component& component);
    void WakeSubtree(SceneObject& root);
    void WakeComponent(Component& component);
    void DeactivateSubtree(SceneObject& root);
    void SetEnabled(Component& component, bool enabled);
    void QueueDestroy(Object& object);
    void DestroyNow(Object& object);
    // Releases a whole tree (template or unloaded scene) without callbacks.
    void ReleaseSilently(SceneObject& root);
    bool LifeCycleRuns(const SceneObject& object) const;
    void VisitSearchable(bool (*visit)(Component&, void*), void* context);
    std::size_t PendingDestroyCount() const { return destroyQueue_.size(); }

private:
    class ComponentList {
    public:
        void Add(Component& component, int slotIndex);
        void Remove(Component& component, int slotIndex);
        void Compact(int slotIndex);
        std::size_t Size() const { return items_.size(); }
        Component* At(std::size_t index) const { return items_[index]; }
        bool HasHoles() const { return holes_ != 0; }

    private:
        std::vector<Component*> items_;
        std::size_t holes_ = 0;
    };

    template <class Call> void Guarded(Component& component, Call&& call);
    void RunList(int slotIndex, void (*call)(Component&));
    void RunPendingStarts();
    void RunFixedSteps();
    void RunEndOfFrame();
    void RunHooks(FramePhase phase);
    void RunStartupWave(StartupWave wave);
    void UnregisterComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void FinishDestroy(SceneObject& root);
    void FreeGraveyard();
    void Broadcast(uint32_t bit, void (*call)(Component&, bool), bool value);

    static inline Host* current_ = nullptr;

    // Made first and freed last: every object of the host leaves it as it is freed.
    std::unique_ptr<ObjectTable> objects_;
    // Declared first so it goes last: sources unregister from it as the objects are freed.
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneLoader> scenes_;
    std::unique_ptr<TemplateStore> templates_;
    std::unique_ptr<Drawing> drawing_;
    NamedCalls calls_;
    std::unique_ptr<Interface> ui_;

    ComponentList lists_[4]; // fixed update, update, late update, all
    struct PendingStart {
        Component* component;
        uint64_t id;
    };
    std::vector<PendingStart> pendingStarts_;
    std::vector<uint64_t> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    // The batch being freed; it trades places with the graveyard, so both keep their room.
    std::vector<std::unique_ptr<Object>> freeing_;
    bool freeingGraveyard_ = false;
    std::vector<SceneRecord*> creationTargets_;

    struct FrameHook {
        int id;
        FramePhase phase;
        std::function<void()> hook;
        bool removed = false; // erased at the end of the frame, never while it may run
    };
    // Boxed so a hook that adds hooks does not move the one running.
    std::vector<std::unique_ptr<FrameHook>> frameHooks_;
    int nextHookId_ = 1;

    std::vector<std::function<void()>> startup_[2];

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;

    int callbackDepth_ = 0;

    // Reused lists for walking a subtree when it is switched on or off, one set per nesting
    // level (callbacks may switch other objects), so activation allocates nothing once warm.
    struct SubtreeScratch {
        std::vector<SceneObject*> objects;
        std::vector<std::pair<Component*, uint64_t>> items;
    };
    std::vector<std::unique_ptr<SubtreeScratch>> subtreeScratch_;
    std::size_t subtreeScratchInUse_ = 0;
    class ScratchLease;
    bool inStep_ = false;
    bool booted_ = false;
    bool paused_ = false;
    bool quit_ = false;

    int frameCount_ = 0;
    float unscaledDelta_ = 0.0f;
    float delta_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    float fixedDelta_ = 0.02f;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;

    static std::size_t NextAttachmentSlot();
    // Each attached object by its type's slot; null where that type has none here.
    std::vector<void*> slots_;
    // Declared last so it goes first among the members (the trees are already released); in the
    // order they were made.
    std::vector<std::shared_ptr<void>> attachments_;
};

template <class T> T& Host::Attached() {
    // One slot per type, numbered on first use: facades look their state up many times a frame.
    static const std::size_t slot = NextAttachmentSlot();
    if (slot < slots_.size() && slots_[slot] != nullptr) return *static_cast<T*>(slots_[slot]);
    std::shared_ptr<T> object;
    if constexpr (std::is_constructible_v<T, Host&>) {
        object = std::make_shared<T>(*this);
    } else {
        object = std::make_shared<T>();
    }
    T& result = *object;
    attachments_.push_back(std::move(object));
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = &result;
    return result;
}

} // namespace Engine
