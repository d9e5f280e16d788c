/*
 * Drives the frames of an engine host and the life of its components, from waking to freeing. Step
 * walks the component lists in a fixed order, while WakeSubtree leads through WakeComponent and
 * EnableComponent to a queue of Start calls that a later pass empties. Destruction happens in
 * stages: QueueDestroy notes an id, DestroyNow makes the last callbacks, FinishDestroy takes the
 * tree out of the object table and into graveyard_, and FreeGraveyard releases the memory. An
 * object therefore stops being alive before its memory goes, and callbackDepth_ must be back at 0
 * before anything is freed. Callbacks can destroy or switch objects at will, so the walks keep ids
 * beside pointers and test them again after user code has run.
 */
#include "Engine/loop/Host.h"

#include "Engine/audio/SoundSystem.h"
#include "Engine/core/Log.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/TemplateStore.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Asset.h"
#include "Engine/render/Drawing.h"
#include "Engine/scenes/SceneLoader.h"
#include "Engine/scenes/SceneRecord.h"
#include "Engine/ui/Interface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {
// Each value is both an index into lists_ and the index of the component's own position in
// listSlot_, so the two must stay in step. Loops over all the lists count from 0 to 3.
enum ListIndex { kFixedList = 0, kUpdateList = 1, kLateList = 2, kAllList = 3 };

// A snapshot of the components of a subtree, with ids so a callback that destroys one of
// them cannot make the walk touch a dead component.
struct Snapshot {
    // The pointer may be followed only after Alive has confirmed the id stored beside it.
    std::vector<std::pair<Component*, uint64_t>> items;
    bool Alive(std::size_t i) const { return ObjectTable::IsAlive(items[i].second); }

    void Add(const SceneObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* component = object.ComponentAt(i);
            items.emplace_back(component, component->Id());
        }
    }
    void Add(const std::vector<SceneObject*>& objects, bool activeOnly) {
        for (const SceneObject* object : objects) {
            if (!activeOnly || object->ActiveInTree()) Add(*object);
        }
    }
};

// Work whose exception must not end the frame: it is logged and the caller goes on.
template <class Work> void RunLogged(Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Exception("something that is not an exception was thrown");
    }
}

// Depth first, parents before their children, inactive objects included. A root A with children B
// and D, where B has a child C, gives A, B, C, D, and callbacks made from the list follow that
// order.
void CollectObjects(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectObjects(transform.GetChild(i)->Owner(), out);
}
} // namespace

// Calls into components' protected callbacks.
class ComponentCalls {
public:
    static void Awake(Component& c) { c.Awake(); }
    static void OnEnable(Component& c) { c.OnEnable(); }
    static void Start(Component& c) { c.Start(); }
    static void FixedUpdate(Component& c) { c.FixedUpdate(); }
    static void Update(Component& c) { c.Update(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void OnDisable(Component& c) { c.OnDisable(); }
    static void OnDestroy(Component& c) { c.OnDestroy(); }
    static void Pause(Component& c, bool paused) { c.OnApplicationPause(paused); }
    // The unused flag gives this the same signature as Pause, so Broadcast can take either.
    static void Quit(Component& c, bool) { c.OnApplicationQuit(); }
    static void Visible(Component& c) { c.OnEnterView(); }
    static void Invisible(Component& c) { c.OnLeaveView(); }
};

// ---- component lists ----

void Host::ComponentList::Add(Component& component, int slotIndex) {
    // The size before the append is the new element's index: the third component added gets slot
    // 2. Remove relies on this number to find the entry without a search.
    component.listSlot_[slotIndex] = static_cast<int32_t>(items_.size());
    items_.push_back(&component);
}

// Leaves a null hole instead of erasing, because a callback can remove components while RunList or
// Broadcast is walking the same list by index. Erasing would shift later entries and make the walk
// skip one.
void Host::ComponentList::Remove(Component& component, int slotIndex) {
    const int32_t slot = component.listSlot_[slotIndex];
    // A negative slot means the component is not in this list, so callers may try every list, and
    // may do so twice.
    if (slot < 0) return;
    items_[static_cast<std::size_t>(slot)] = nullptr;
    component.listSlot_[slotIndex] = -1;
    ++holes_;
}

// Closes the holes while keeping the order, and rewrites the slots of the entries that move. [A,
// null, B, null, C] becomes [A, B, C], with B going from slot 2 to 1 and C from 4 to 2. It must
// not run during a walk of the list, whose index would then point at another component.
void Host::ComponentList::Compact(int slotIndex) {
    if (holes_ == 0) return;
    std::size_t kept = 0;
    for (Component* component : items_) {
        if (component == nullptr) continue;
        component->listSlot_[slotIndex] = static_cast<int32_t>(kept);
        items_[kept++] = component;
    }
    items_.resize(kept);
    holes_ = 0;
}

// ---- construction ----

namespace {
// A static inside a function is made on first use, so AddTeardown also works when called during
// the static initialisation of another source file.
std::vector<void (*)()>& Teardowns() {
    static std::vector<void (*)()> teardowns;
    return teardowns;
}
} // namespace

// Numbers are handed out per process, not per host, so a type keeps its slot in each later host. A
// host that lacks some of the types has null gaps in slots_.
std::size_t Host::NextAttachmentSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Host::AddTeardown(void (*drop)()) {
    std::vector<void (*)()>& teardowns = Teardowns();
    if (std::find(teardowns.begin(), teardowns.end(), drop) == teardowns.end()) teardowns.push_back(drop);
}

Host::Host() {
    // Tested before anything is made, so a refused second host leaves the running one's object
    // table current.
    if (current_ != nullptr) throw std::logic_error("only one engine host can run at a time");
    objects_ = std::make_unique<ObjectTable>();
    ObjectTable::MakeCurrent(objects_.get());
    sound_ = std::make_unique<SoundSystem>();
    routines_ = std::make_unique<RoutineScheduler>();
    templates_ = std::make_unique<TemplateStore>(*this);
    scenes_ = std::make_unique<SceneLoader>(*this);
    // Set before Drawing is built, so Current() already answers while that constructor runs, with
    // the sound, routines, templates and scenes in place.
    current_ = this;
    drawing_ = std::make_unique<Drawing>(*this);
}

Host::~Host() {
    routines_->StopAll();
    ++callbackDepth_; // nothing is freed while the trees are being taken apart
    // The roots are copied first because releasing a root detaches its transform while the loop is
    // still running.
    scenes_->ForEachRecord([this](SceneRecord& record) {
        const std::vector<SceneObject*> roots = record.roots.ToVector();
        for (SceneObject* root : roots)
            ReleaseSilently(*root);
    });
    // The depth has to return to 0 first, or FreeGraveyard would return without freeing anything.
    --callbackDepth_;
    FreeGraveyard();
    // Reset by hand so that these go in this order and while this host and its object table are
    // still current, which would no longer hold during member destruction.
    templates_.reset();
    scenes_.reset();
    routines_.reset();
    ui_.reset();
    drawing_.reset();
    // Cleared before the teardowns run, so one that calls Current() gets an exception, which
    // RunLogged logs.
    current_ = nullptr;
    // Objects still freed with the members below find no table of this host and leave nothing.
    ObjectTable::MakeCurrent(nullptr);
    // A copy: a teardown may register another.
    const std::vector<void (*)()> teardowns = Teardowns();
    for (void (*drop)() : teardowns)
        RunLogged(drop);
}

Interface& Host::Ui() {
    if (!ui_) ui_ = std::make_unique<Interface>(*this);
    return *ui_;
}

Host& Host::Current() {
    if (current_ == nullptr) throw std::logic_error("no engine host is running");
    return *current_;
}

// ---- guarded calls ----

template <class Call> void Host::Guarded(Component& component, Call&& call) {
    // While the depth is raised, a component that destroys itself in its own callback keeps its
    // memory until the call is over, including the log line that names it as context. Both
    // handlers swallow the exception, so the depth comes down again on every path.
    ++callbackDepth_;
    try {
        call(component);
    } catch (const std::exception& error) {
        Log::Exception(error, &component);
    } catch (...) {
        Log::Exception("an unknown exception escaped a callback", &component);
    }
    --callbackDepth_;
}

// ---- start-up ----

void Host::AddStartup(StartupWave wave, std::function<void()> method) {
    startup_[wave == StartupWave::BeforeFirstScene ? 0 : 1].push_back(std::move(method));
}

void Host::RunStartupWave(StartupWave wave) {
    // A copy: a method may register more, which must not move the one running.
    const std::vector<std::function<void()>> methods =
        startup_[wave == StartupWave::BeforeFirstScene ? 0 : 1];
    // A method registered for the wave that is already running is not called, since Boot runs each
    // wave once. One that a first-wave method registers for the second wave still runs.
    for (std::size_t i = 0; i < methods.size(); ++i) {
        ++callbackDepth_;
        RunLogged(methods[i]);
        --callbackDepth_;
    }
}

void Host::Boot() {
    if (booted_) return;
    // Set before the first wave, so a start-up method that calls Boot again returns at once.
    booted_ = true;
    RunStartupWave(StartupWave::BeforeFirstScene);
    // With an empty build table no scene is loaded, but the second wave still runs.
    if (!scenes_->BuildTable().empty()) scenes_->LoadNow(0, LoadMode::Single);
    RunStartupWave(StartupWave::AfterFirstScene);
    // Boot has no end of frame, so whatever the start-up methods and the first scene destroyed is
    // freed here.
    FreeGraveyard();
}

// ---- the frame ----

void Host::Step(float unscaledDelta) {
    if (inStep_) {
        Log::Error("Step was called from inside a frame; ignored");
        return;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    // Infinity passes that test and is caught by the second one.
    if (!(unscaledDelta >= 0.0f) || !std::isfinite(unscaledDelta)) unscaledDelta = 0.0f;
    inStep_ = true;

    // The frame-start hooks see the new frame count but still the previous frame's deltas and
    // times.
    ++frameCount_;
    RunHooks(FramePhase::FrameStart);

    unscaledDelta_ = unscaledDelta;
    // With an unscaled delta of 0.05 and a scale of 0.5, delta_ is 0.025: time_ advances by 0.025
    // and unscaledTime_ by 0.05.
    delta_ = unscaledDelta * timeScale_;
    if (!std::isfinite(delta_)) delta_ = 0.0f;
    time_ += delta_;
    unscaledTime_ += unscaledDelta_;

    // Runs ahead of the pending starts, so components woken by a scene that loads now can get
    // Start and their first Update in this same frame.
    scenes_->RunDue();
    RunFixedSteps();
    RunPendingStarts();
    RunList(kUpdateList, &ComponentCalls::Update);
    RunLogged([this] { routines_->RunFramePass(); });
    // After the routine pass, so a routine that a call starts takes its next step next frame.
    // Each call catches what its method throws.
    calls_.Tick(delta_);
    RunList(kLateList, &ComponentCalls::LateUpdate);
    RunHooks(FramePhase::InterfaceRebuild);
    RunHooks(FramePhase::Render);
    try {
        drawing_->RenderFrame();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    sound_->Pump(unscaledDelta_);
    RunEndOfFrame();

    inStep_ = false;
    // What the frame destroyed has waited in graveyard_ up to here, because DestroyNow and
    // FinishDestroy do not free while inStep_ is set.
    FreeGraveyard();
}

void Host::RunList(int slotIndex, void (*call)(Component&)) {
    ComponentList& list = lists_[slotIndex];
    // Components added during the pass have not started yet, so the count can be fixed.
    const std::size_t count = list.Size();
    // Walks by index because a callback may add components and make the vector reallocate, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list.At(i);
        // Tested right before each call, so a component that an earlier callback in this pass
        // disabled or removed is skipped.
        if (component == nullptr || !component->enabledState_ || !component->started_) continue;
        Guarded(*component, call);
    }
}

void Host::RunFixedSteps() {
    // A step of zero or less, or NaN, would never use up the accumulator in the loop below.
    if (!(fixedDelta_ > 0.0f)) return;
    // A negative time scale gives a negative delta, which leaves the stored remainder untouched.
    if (delta_ > 0.0f) fixedAccumulator_ += delta_;
    // Time short of a full step is carried into the next frame. With a step of 0.02, a remainder
    // of 0.01 and a delta of 0.045, the sum 0.055 gives two steps and leaves 0.015.
    while (fixedAccumulator_ >= fixedDelta_) {
        fixedAccumulator_ -= fixedDelta_;
        fixedTime_ += fixedDelta_;
        // While this is set, DeltaTime() answers with the fixed step and TimeSinceStart() with the
        // fixed time, so the same component code works in both kinds of update.
        inFixedStep_ = true;
        RunList(kFixedList, &ComponentCalls::FixedUpdate);
        RunHooks(FramePhase::FixedStep);
        RunLogged([this] { routines_->RunFixedStep(); });
        inFixedStep_ = false;
    }
}

void Host::RunPendingStarts() {
    // Starts queued by a Start method lie beyond this count and wait for the next frame.
    const std::size_t count = pendingStarts_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a Start that enables another component appends to the vector and may
        // move its elements.
        const PendingStart pending = pendingStarts_[i];
        if (!ObjectTable::IsAlive(pending.id)) continue;
        Component& component = *pending.component;
        // Cleared before the enabled test below, since EnableComponent does not queue a component
        // whose flag is still set.
        component.startQueued_ = false;
        // One disabled in the meantime is queued again when it is enabled.
        if (component.started_ || !component.enabledState_) continue;
        // Set before the call, so a Start that throws is not tried again, and one that disables
        // and re-enables its component does not queue a second Start.
        component.started_ = true;
        Guarded(component, &ComponentCalls::Start);
    }
    // Removes only the entries just handled. If three were queued and one of them queued a fourth,
    // that fourth becomes the first entry for the next frame.
    pendingStarts_.erase(pendingStarts_.begin(), pendingStarts_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Host::RunEndOfFrame() {
    // Destroys queued by OnDestroy callbacks of this pass run in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Looked up by id because an earlier entry may have taken this one with it: when a parent
        // and its child are both queued, the parent's turn removes the child from the table and
        // the child's turn finds nothing.
        if (Object* object = ObjectTable::Find(destroyQueue_[i])) DestroyNow(*object);
    }
    destroyQueue_.clear();
    for (int i = 0; i < 4; ++i)
        lists_[i].Compact(i);
    std::erase_if(frameHooks_, [](const std::unique_ptr<FrameHook>& hook) { return hook->removed; });
    {
        // The lock covers only the swap. Work that calls Post would otherwise block on a mutex its
        // own thread holds, and other threads would wait for all the work to finish. Anything
        // posted meanwhile lands in posted_ and runs at the end of the next frame.
        std::lock_guard<std::mutex> lock(postMutex_);
        running_.swap(posted_);
    }
    for (auto& work : running_)
        RunLogged(work);
    running_.clear();
    RunHooks(FramePhase::EndOfFrame);
}

void Host::RunHooks(FramePhase phase) {
    // Hooks added meanwhile wait for the next time their phase comes.
    const std::size_t count = frameHooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        FrameHook& hook = *frameHooks_[i];
        // A hook removed by an earlier hook of the same phase is still in the vector but no longer
        // runs.
        if (hook.phase != phase || hook.removed || !hook.hook) continue;
        RunLogged(hook.hook);
    }
}

// ---- pause, quit, visibility, hooks, posting ----

void Host::Broadcast(uint32_t bit, void (*call)(Component&, bool), bool value) {
    ComponentList& all = lists_[kAllList];
    const std::size_t count = all.Size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = all.At(i);
        // Asks whether the component is awake, not whether it is enabled or started, so a disabled
        // component on an active object still hears of a pause or quit.
        if (component == nullptr || (component->callbacks_ & bit) == 0 || !component->awake_ ||
            component->destroying_ || !component->Owner().ActiveInTree())
            continue;
        Guarded(*component, [call, value](Component& c) { call(c, value); });
    }
}

void Host::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the broadcast, so callbacks read the new state and a nested call with the same
    // value does nothing.
    paused_ = paused;
    Broadcast(kCallsApplicationPause, &ComponentCalls::Pause, paused);
    if (!inStep_) FreeGraveyard();
}

void Host::Quit() {
    if (quit_) return;
    quit_ = true;
    Broadcast(kCallsApplicationQuit, &ComponentCalls::Quit, true);
    if (!inStep_) FreeGraveyard();
}

int Host::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    frameHooks_.push_back(std::make_unique<FrameHook>(FrameHook{id, phase, std::move(hook), false}));
    return id;
}

void Host::RemoveFrameHook(int id) {
    for (auto& hook : frameHooks_) {
        // Only marks the hook, because erasing it here would shift the vector under a RunHooks
        // loop that may be calling this. An unknown id changes nothing.
        if (hook->id == id) hook->removed = true;
    }
}

void Host::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(work));
}

// ---- creation targets ----

SceneRecord* Host::CreationTarget() {
    // The innermost pushed target wins over the active scene, so nested creations each return to
    // the outer target when they pop theirs.
    if (!creationTargets_.empty()) return creationTargets_.back();
    return &scenes_->ActiveRecord();
}

void Host::PushCreationTarget(SceneRecord* record) { creationTargets_.push_back(record); }

void Host::PopCreationTarget() {
    if (!creationTargets_.empty()) creationTargets_.pop_back();
}

bool Host::LifeCycleRuns(const SceneObject& object) const {
    // FinishDestroy sets scene_ to null, so a destroyed object counts as one without a life cycle.
    return object.scene_ != nullptr && object.scene_->LifeCycleRuns();
}

// ---- registration and waking ----

void Host::RegisterComponent(Component& component) {
    // Lists are only appended to, which makes the order of registration the order of the
    // callbacks. A component without any update callback is still in the full list, where
    // broadcasts and searches find it.
    const uint32_t callbacks = component.callbacks_;
    if (callbacks & kCallsFixedUpdate) lists_[kFixedList].Add(component, kFixedList);
    if (callbacks & kCallsUpdate) lists_[kUpdateList].Add(component, kUpdateList);
    if (callbacks & kCallsLateUpdate) lists_[kLateList].Add(component, kLateList);
    lists_[kAllList].Add(component, kAllList);
}

void Host::UnregisterComponent(Component& component) {
    for (int i = 0; i < 4; ++i)
        lists_[i].Remove(component, i);
}

void Host::EnableComponent(Component& component) {
    if (component.enabledState_) return;
    // Set before OnEnable, so a callback that enables its own component again does not recurse.
    component.enabledState_ = true;
    const uint64_t id = component.Id();
    Guarded(component, &ComponentCalls::OnEnable);
    if (!ObjectTable::IsAlive(id)) return;
    // OnEnable may have switched the component off again, in which case no Start is queued. The
    // other two flags keep Start to one call in the component's life, however often it is enabled.
    if (component.enabledState_ && !component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStarts_.push_back(PendingStart{&component, id});
    }
}

void Host::DisableComponent(Component& component) {
    if (!component.enabledState_) return;
    // Since the flag drops first, a component disabled earlier gets no second OnDisable when it is
    // later deactivated or destroyed.
    component.enabledState_ = false;
    Guarded(component, &ComponentCalls::OnDisable);
}

void Host::WakeComponent(Component& component) {
    SceneObject& owner = component.Owner();
    const uint64_t id = component.Id();
    if (component.destroying_ || owner.destroying_ || !owner.ActiveInTree()) return;
    if (!component.awake_) {
        // Set before the call, so Awake runs once even if it throws or wakes its own subtree
        // again.
        component.awake_ = true;
        Guarded(component, &ComponentCalls::Awake);
        if (!ObjectTable::IsAlive(id)) return;
    }
    // Checked again because Awake may have disabled the component or switched its object off.
    // enabled_ is the setting, while enabledState_ records that OnEnable has been called for it.
    if (component.enabled_ && !component.destroying_ && owner.ActiveInTree()) EnableComponent(component);
}

// Takes one set of scratch lists for the length of a subtree walk.
class Host::ScratchLease {
public:
    // Leases nest like a stack: if an Awake during one walk activates another object, the outer
    // walk keeps set 0 and the inner one takes set 1. Growing the vector moves only the owning
    // pointers, so references the outer walk holds into its own set stay valid.
    explicit ScratchLease(Host& host) : host_(host) {
        if (host.subtreeScratchInUse_ == host.subtreeScratch_.size())
            host.subtreeScratch_.push_back(std::make_unique<SubtreeScratch>());
        lists_ = host.subtreeScratch_[host.subtreeScratchInUse_++].get();
        lists_->objects.clear();
        lists_->items.clear();
    }
    // The count only works if leases end in the reverse order of their start, which local
    // variables guarantee. The lists are cleared when next taken and keep their capacity.
    ~ScratchLease() { --host_.subtreeScratchInUse_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    SubtreeScratch& Lists() { return *lists_; }

private:
    Host& host_;
    SubtreeScratch* lists_ = nullptr;
};

namespace {
void SnapshotComponents(const std::vector<SceneObject*>& objects, bool activeOnly,
                        std::vector<std::pair<Component*, uint64_t>>& items) {
    for (const SceneObject* object : objects) {
        if (activeOnly && !object->ActiveInTree()) continue;
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component* component = object->ComponentAt(i);
            items.emplace_back(component, component->Id());
        }
    }
}
} // namespace

// Drawing reports changes every frame objects scroll in and out of view: reused lists keep
// it free of allocations.
void Host::ReportVisibility(SceneObject& object, bool visible) {
    if (!object.IsAlive() || !LifeCycleRuns(object)) return;
    ScratchLease lease(*this);
    lease.Lists().objects.push_back(&object);
    std::vector<std::pair<Component*, uint64_t>>& items = lease.Lists().items;
    // Takes just this object, not its children, and does not filter by activity, so components on
    // a switched-off object are told as well.
    SnapshotComponents(lease.Lists().objects, false, items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!ObjectTable::IsAlive(items[i].second)) continue;
        Component& component = *items[i].first;
        if (!component.awake_ || component.destroying_) continue;
        Guarded(component, visible ? &ComponentCalls::Visible : &ComponentCalls::Invisible);
    }
}

void Host::WakeSubtree(SceneObject& root) {
    if (!LifeCycleRuns(root) || !root.ActiveInTree()) return;
    ScratchLease lease(*this);
    CollectObjects(root, lease.Lists().objects);
    std::vector<std::pair<Component*, uint64_t>>& items = lease.Lists().items;
    // Each component gets Awake and OnEnable together before the next one is touched: X.Awake,
    // X.OnEnable, Y.Awake, Y.OnEnable. An Awake can therefore not count on later components in the
    // tree being awake. Objects that callbacks add are not part of this walk.
    SnapshotComponents(lease.Lists().objects, true, items);
    ++callbackDepth_;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (ObjectTable::IsAlive(items[i].second)) WakeComponent(*items[i].first);
    }
    --callbackDepth_;
}

void Host::DeactivateSubtree(SceneObject& root) {
    if (!LifeCycleRuns(root)) return;
    ScratchLease lease(*this);
    CollectObjects(root, lease.Lists().objects);
    std::vector<std::pair<Component*, uint64_t>>& items = lease.Lists().items;
    SnapshotComponents(lease.Lists().objects, false, items);
    // Keeps a component that its own OnDisable destroyed in memory, so that reading its id for
    // StopOwnedBy afterwards is still valid.
    ++callbackDepth_;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!ObjectTable::IsAlive(items[i].second)) continue;
        Component& component = *items[i].first;
        // An OnDisable that switched the object back on has re-enabled it already.
        if (component.Owner().ActiveInTree()) continue;
        DisableComponent(component);
        // Switching an object off stops its components' routines, whereas disabling a single
        // component through SetEnabled leaves them running.
        routines_->StopOwnedBy(component.Id());
    }
    --callbackDepth_;
}

void Host::SetEnabled(Component& component, bool enabled) {
    SceneObject& owner = component.Owner();
    // A component that has not woken needs nothing here, since WakeComponent reads enabled_ when
    // its turn comes. The same goes for enabling one whose object is inactive.
    if (!LifeCycleRuns(owner) || !component.awake_ || component.destroying_) return;
    if (enabled) {
        if (owner.ActiveInTree()) EnableComponent(component);
    } else {
        DisableComponent(component);
    }
}

void Host::VisitSearchable(bool (*visit)(Component&, void*), void* context) {
    ComponentList& all = lists_[kAllList];
    // The size is read again each turn, so components registered during a visit are visited too. A
    // visit that returns true ends the search, and its exceptions reach the caller because it is
    // not wrapped in Guarded.
    for (std::size_t i = 0; i < all.Size(); ++i) {
        Component* component = all.At(i);
        if (component == nullptr || component->destroying_) continue;
        const SceneObject& owner = component->Owner();
        if (!owner.ActiveInTree() || owner.destroying_) continue;
        if (visit(*component, context)) return;
    }
}

// ---- destruction ----

void Host::QueueDestroy(Object& object) {
    // The object stays alive and keeps getting callbacks until the end of the frame. The flags set
    // below keep a repeated request from queueing it twice.
    if (!object.IsAlive()) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        if (sceneObject->destroyQueued_ || sceneObject->destroying_) return;
        sceneObject->destroyQueued_ = true;
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (component->destroyQueued_ || component->destroying_) return;
        component->destroyQueued_ = true;
    } else if (dynamic_cast<Asset*>(&object) != nullptr) {
        // Drawing resources carry no flag; a second Destroy in the frame finds the first.
        for (uint64_t queued : destroyQueue_) {
            if (queued == object.Id()) return;
        }
    } else {
        return;
    }
    destroyQueue_.push_back(object.Id());
}

void Host::DestroyNow(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* asset = dynamic_cast<Asset*>(&object)) {
        drawing_->Release(*asset);
        return;
    }
    if (auto* root = dynamic_cast<SceneObject*>(&object)) {
        if (root->destroying_) return;
        std::vector<SceneObject*> objects;
        CollectObjects(*root, objects);
        // The whole tree is marked before the first callback, so a callback that destroys, queues
        // or wakes any part of it is turned away.
        for (SceneObject* each : objects)
            each->destroying_ = true;
        if (LifeCycleRuns(*root)) {
            Snapshot snapshot;
            snapshot.Add(objects, false);
            ++callbackDepth_;
            // Two passes, so every OnDisable comes before the first OnDestroy: X.OnDisable,
            // Y.OnDisable, X.OnDestroy, Y.OnDestroy.
            for (std::size_t i = 0; i < snapshot.items.size(); ++i) {
                if (!snapshot.Alive(i)) continue;
                Component& component = *snapshot.items[i].first;
                DisableComponent(component);
                routines_->StopOwnedBy(component.Id());
            }
            for (std::size_t i = 0; i < snapshot.items.size(); ++i) {
                if (!snapshot.Alive(i)) continue;
                Component& component = *snapshot.items[i].first;
                // Components that never woke get no OnDestroy.
                if (component.awake_) Guarded(component, &ComponentCalls::OnDestroy);
            }
            --callbackDepth_;
        }
        FinishDestroy(*root);
        return;
    }
    auto* component = dynamic_cast<Component*>(&object);
    if (component == nullptr || component->destroying_) return;
    // Tree walks and FinishDestroy reach an object through its transform, so it has to live as
    // long as the object does.
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("a transform cannot be destroyed on its own; destroy its object", component);
        return;
    }
    SceneObject& owner = component->Owner();
    if (owner.destroying_) return;
    component->destroying_ = true;
    if (LifeCycleRuns(owner)) {
        ++callbackDepth_;
        DisableComponent(*component);
        routines_->StopOwnedBy(component->Id());
        if (component->awake_) Guarded(*component, &ComponentCalls::OnDestroy);
        --callbackDepth_;
    }
    UnregisterComponent(*component);
    // From here the id no longer counts as alive, so walks that hold this component in a snapshot
    // pass over it.
    ObjectTable::Remove(component->Id());
    auto& list = owner.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            // Ownership moves from the object to the graveyard, since the component may be the one
            // whose callback is running right now.
            graveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    if (!inStep_ && callbackDepth_ == 0) FreeGraveyard();
}

void Host::FinishDestroy(SceneObject& root) {
    // Detached first, so a surviving parent no longer lists the dying tree among its children.
    root.transform_->Detach();
    // Collected again: a callback may have added children to the dying tree.
    std::vector<SceneObject*> objects;
    CollectObjects(root, objects);
    for (SceneObject* object : objects) {
        for (auto& component : object->components_) {
            component->destroying_ = true;
            UnregisterComponent(*component);
            ObjectTable::Remove(component->Id());
        }
        object->destroying_ = true;
        ObjectTable::Remove(object->Id());
        object->scene_ = nullptr;
        // The graveyard becomes the owner of the raw pointer, so each object may enter it once
        // only. Its components stay in components_ and are freed along with it.
        graveyard_.push_back(std::unique_ptr<Object>(object));
    }
    // Inside a frame, freeing and compaction are left to the end of Step. Outside one nobody else
    // would do it, and with no callback active the lists can be packed.
    if (!inStep_ && callbackDepth_ == 0) {
        FreeGraveyard();
        for (int i = 0; i < 4; ++i)
            lists_[i].Compact(i);
    }
}

void Host::ReleaseSilently(SceneObject& root) {
    std::vector<SceneObject*> objects;
    CollectObjects(root, objects);
    // For a template the search for routines owned by its components is skipped.
    const bool mayHaveRoutines = !root.IsTemplate();
    for (SceneObject* object : objects) {
        object->destroying_ = true;
        // No callbacks, but nothing the tree started may run on after it is freed.
        if (mayHaveRoutines) {
            for (auto& component : object->components_)
                routines_->StopOwnedBy(component->Id());
        }
    }
    FinishDestroy(root);
}

void Host::FreeGraveyard() {
    // Besides open callbacks, a busy routine scheduler holds freeing back. The null test is needed
    // because the destructor drops routines_ before other members whose release can lead here.
    if (callbackDepth_ != 0 || graveyard_.empty() || freeingGraveyard_ || (routines_ && routines_->Busy()))
        return;
    // Destructors may destroy more; keep freeing until nothing is left. A destructor that
    // frees again leaves it to this loop.
    freeingGraveyard_ = true;
    while (!graveyard_.empty()) {
        // Swapped out first, so destructors that destroy more append to graveyard_ and not to the
        // vector being cleared. If one of three objects destroys a fourth, the first turn frees
        // three and the second frees one.
        freeing_.swap(graveyard_);
        freeing_.clear();
    }
    freeingGraveyard_ = false;
}

} // namespace Engine
