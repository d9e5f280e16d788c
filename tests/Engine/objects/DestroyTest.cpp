/*
 * Checks when destruction takes effect and what can still be used around it. Destroy queues its
 * target until the end of the frame, so those tests call Step, while DestroyNow has done its work
 * when it returns. Both let OnDestroy run first and leave every Ref to the target reading as none,
 * so the tests hold Refs for whatever they ask about afterwards. Recorder hooks place the calls
 * inside callbacks, where the object tree or the running routine is in the middle of its work.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "Engine/routines/Routine.h"
#include "Engine/scenes/Scenes.h"

#include <algorithm>

using Engine::Ref;
using Engine::SceneObject;
using HostTests::HostTest;
using HostTests::Journal;
using HostTests::Recorder;

namespace {

using DestroyTest = HostTest;

TEST_F(DestroyTest, DeferredDestroyKeepsTheObjectUntilTheEndOfTheFrame) {
    SceneObject* victim = SceneObject::Create("Victim");
    AddRecorder(*victim, "victim")->recordFrames = false;
    SceneObject* killer = SceneObject::Create("Killer");
    Recorder* recorder = AddRecorder(*killer, "killer");
    recorder->recordFrames = false;
    Ref<SceneObject> victimRef(victim);
    Ref<Recorder> victimComponent(victim->GetComponent<Recorder>());
    bool seenInLateUpdate = false;
    // This runs again in the second Step, where the Ref is dead and Get returns null, so Destroy
    // has to accept null.
    recorder->onUpdate = [&](Recorder&) { Engine::Destroy(victimRef.Get()); };
    recorder->onLateUpdate = [&](Recorder&) {
        // Later in the same frame the victim is still alive to its Ref and still found by a
        // search, hence two recorders.
        seenInLateUpdate = victimRef != nullptr && Engine::FindComponents<Recorder>().size() == 2;
    };
    host->Step(0.25f);
    EXPECT_TRUE(seenInLateUpdate);

    EXPECT_EQ(victimRef, nullptr);
    EXPECT_FALSE(victimComponent);
    EXPECT_EQ(victimComponent.Get(), nullptr);
    EXPECT_EQ(Engine::FindComponents<Recorder>(), (std::vector<Recorder*>{recorder}));
    const Journal lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "victim:OnDestroy"), 1);
    // The Ref stays safe to ask in later frames.
    host->Step(0.25f);
    EXPECT_FALSE(victimRef);
    // Going through a dead Ref throws instead of following a stale pointer.
    EXPECT_THROW(victimRef->Name(), std::logic_error);
}

TEST_F(DestroyTest, DestroySendsDisableThenDestroyThroughTheSubtree) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root->GetTransform());
    SceneObject* asleep = SceneObject::Create("Asleep", root->GetTransform());
    // Switched off before its recorder is added, so that component never wakes.
    asleep->SetActive(false);
    AddRecorder(*root, "root");
    AddRecorder(*child, "child")->SetEnabled(false);
    AddRecorder(*asleep, "asleep");
    Ref<SceneObject> childRef(child);
    Take();

    Engine::DestroyNow(root);
    // The disabled child gets no OnDisable; the never-woken one gets nothing at all.
    EXPECT_EQ(Take(), (Journal{"root:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(Engine::Scenes::Active().RootCount(), 0u);
}

TEST_F(DestroyTest, DestroyingTheParentsChildDetachesItAtTheEndOfTheFrame) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root->GetTransform());
    AddRecorder(*child, "child");
    Engine::Destroy(child);
    // Until the frame ends, a queued child is still found from its parent and still counted.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), child->GetComponent<Recorder>());
    EXPECT_EQ(root->GetTransform().ChildCount(), 1u);
    host->Step(0.25f);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
}

TEST_F(DestroyTest, SelfDestroyInsideUpdateEndsItsFrameCalls) {
    SceneObject* object = SceneObject::Create("Object");
    Recorder* recorder = AddRecorder(*object, "a");
    // DestroyNow returns into the Update of the very component it has torn down, so that
    // component's memory must last until the callback is over.
    recorder->onUpdate = [](Recorder& self) { Engine::DestroyNow(&self.Owner()); };
    Take();
    host->Step(0.25f);
    // No LateUpdate follows: the rest of the frame skips a component that died in its Update.
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:OnDisable", "a:OnDestroy"}));
    host->Step(0.25f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(DestroyTest, DestroyTwiceRunsOnce) {
    SceneObject* object = SceneObject::Create("Object");
    Ref<SceneObject> ref(object);
    AddRecorder(*object, "a");
    Take();
    Engine::Destroy(object);
    Engine::Destroy(object);
    host->Step(0.25f);
    Engine::Destroy(ref); // dead by now: ignored
    Engine::DestroyNow(ref);
    const Journal lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a:OnDestroy"), 1);
}

TEST_F(DestroyTest, OnDestroyThatDestroysAnotherObjectRunsInTheSamePass) {
    SceneObject* first = SceneObject::Create("First");
    SceneObject* second = SceneObject::Create("Second");
    Recorder* recorder = AddRecorder(*first, "first");
    AddRecorder(*second, "second");
    Ref<SceneObject> secondRef(second);
    // This call arrives while the end-of-frame pass is already at work on the first object.
    recorder->onDestroy = [&](Recorder&) { Engine::Destroy(secondRef); };
    Engine::Destroy(first);
    host->Step(0.25f);
    // One Step is enough: what joins the queue during the pass is not left for the next frame.
    EXPECT_EQ(secondRef, nullptr);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
    SceneObject* object = SceneObject::Create("Object");
    Recorder* recorder = AddRecorder(*object, "a");
    Ref<Recorder> ref(recorder);
    Engine::Destroy(recorder);
    EXPECT_EQ(object->GetComponent<Recorder>(), recorder);
    host->Step(0.25f);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    // The one component left is the transform, which each object keeps for life.
    EXPECT_EQ(object->ComponentCount(), 1u);
    EXPECT_TRUE(object->IsAlive());
}

TEST_F(DestroyTest, TheTransformCannotBeDestroyedAlone) {
    SceneObject* object = SceneObject::Create("Object");
    // The request is refused with a logged error, and the object stays whole.
    Engine::DestroyNow(&object->GetTransform());
    EXPECT_TRUE(object->GetTransform().IsAlive());
    EXPECT_TRUE(Engine::Log::Contains("transform cannot be destroyed", Engine::LogLevel::Error));
}

TEST_F(DestroyTest, RefsOfDestroyedObjectsEqualNoneAndEachOther) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    Ref<SceneObject> refA(a), refB(b), none;
    EXPECT_NE(refA, refB);
    const uint64_t id = refA.Id();
    Engine::DestroyNow(a);
    Engine::DestroyNow(b);
    // Dead Refs compare as empty, so two that pointed to different objects are now equal. Code
    // that must still tell them apart has to use Id, which does not change.
    EXPECT_EQ(refA, none);
    EXPECT_EQ(refA, refB);
    EXPECT_EQ(refA.Id(), id);
    // The freed slot goes to a new object under a new id.
    SceneObject* c = SceneObject::Create("C");
    EXPECT_NE(Ref<SceneObject>(c).Id(), id);
    // If the id came back along with the slot, this old Ref would suddenly point to the new
    // object.
    EXPECT_EQ(refA, nullptr);
}

// Counts before it waits, so the counter stands at 1 as soon as the routine has been started.
Engine::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await Engine::NextFrame{};
    }
}

TEST_F(DestroyTest, RoutinesStopOnDestroyAndDeactivationButNotOnDisable) {
    SceneObject* object = SceneObject::Create("Host");
    Recorder* recorder = AddRecorder(*object, "a");
    int frames = 0;
    recorder->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1); // first step inside the start call

    recorder->SetEnabled(false);
    host->Step(0.25f);
    // Disabling the component does not hold its routine back; the count moves on from 1 to 2.
    EXPECT_EQ(frames, 2);

    object->SetActive(false);
    host->Step(0.25f);
    EXPECT_EQ(frames, 2);

    object->SetActive(true);
    recorder->StartRoutine(CountFrames(&frames));
    // Switching the object on again does not bring the old routine back. Only the one just started
    // is counted.
    EXPECT_EQ(host->Routines().Count(), 1u);
    Engine::DestroyNow(object);
    // The routine leaves the list within DestroyNow, without waiting for a frame.
    EXPECT_EQ(host->Routines().Count(), 0u);
}

TEST_F(DestroyTest, RoutinesCannotStartOnAnInactiveObject) {
    SceneObject* object = SceneObject::Create("Host");
    Recorder* recorder = AddRecorder(*object, "a");
    object->SetActive(false);
    int frames = 0;
    EXPECT_FALSE(recorder->StartRoutine(CountFrames(&frames)));
    // The body did not run even up to its first wait, or the count would be 1.
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(Engine::Log::Contains("routine cannot start", Engine::LogLevel::Error));
}

// A routine body that outlives nothing: it touches its own component after every wait.
class Ticker : public Engine::Behaviour {
public:
    int ticks = 0;
    bool destroyOwnerFirst = false;
    bool startInOnDestroy = false;

    Engine::Routine Tick() {
        // The body goes on after this call and writes to ticks, a member of the component that was
        // just destroyed. Its memory may be freed only after the step has reached the wait below.
        if (destroyOwnerFirst) Engine::DestroyNow(&Owner());
        for (;;) {
            ++ticks;
            co_await Engine::NextFrame{};
        }
    }

protected:
    void OnDestroy() override {
        // Tries to start a routine on a component that is already on its way out. If that worked,
        // the routine would later resume on freed memory.
        if (startInOnDestroy) started = static_cast<bool>(StartRoutine(Tick()));
    }

public:
    bool started = false;
};

TEST_F(DestroyTest, ARoutineThatDestroysItsOwnObjectOutsideAFrameFinishesItsStepSafely) {
    SceneObject* object = SceneObject::Create("Self");
    Ticker* ticker = object->AddComponent<Ticker>();
    ticker->destroyOwnerFirst = true;
    Ref<Ticker> ref(ticker);
    // Started from plain code, not from a callback: the component must stay in memory
    // until the step that destroyed it is back.
    ticker->StartRoutine(ticker->Tick());
    EXPECT_FALSE(ref);
    // The routine is gone as soon as its first step returns, so the Step below has nothing to
    // resume.
    EXPECT_EQ(host->Routines().Count(), 0u);
    host->Step(0.25f);
    EXPECT_EQ(host->Routines().Count(), 0u);
}

TEST_F(DestroyTest, NoRoutineStartsOnAComponentBeingDestroyed) {
    SceneObject* object = SceneObject::Create("Dying");
    Ticker* ticker = object->AddComponent<Ticker>();
    ticker->startInOnDestroy = true;
    Engine::Destroy(object);
    host->Step(0.25f);
    EXPECT_EQ(host->Routines().Count(), 0u);
    host->Step(0.25f); // a routine left behind would touch the freed component here

    SceneObject* other = SceneObject::Create("Other");
    Ticker* alone = other->AddComponent<Ticker>();
    alone->startInOnDestroy = true;
    // The same rule on the other path: a single component destroyed at once, while its object
    // lives on.
    Engine::DestroyNow(alone);
    EXPECT_EQ(host->Routines().Count(), 0u);
    host->Step(0.25f);
    EXPECT_TRUE(Engine::Log::Contains("routine cannot start", Engine::LogLevel::Error));
}

TEST_F(DestroyTest, ADyingChildCannotLeaveItsTreeAndSurvive) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root->GetTransform());
    SceneObject* refuge = SceneObject::Create("Refuge");
    Recorder* recorder = AddRecorder(*child, "child");
    recorder->recordFrames = false;
    // A child that moved to the root level in its own OnDestroy would escape the teardown of its
    // old tree. The move is refused and logged.
    recorder->onDestroy = [&](Recorder& self) { self.GetTransform().SetParent(nullptr); };
    Ref<SceneObject> childRef(child);
    Engine::Destroy(root);
    host->Step(0.25f);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(Engine::FindComponents<Recorder>().empty());
    EXPECT_TRUE(Engine::Log::Contains("being destroyed", Engine::LogLevel::Error));

    // Nor can a live object be hung under one that is being torn down.
    SceneObject* doomed = SceneObject::Create("Doomed");
    SceneObject* mover = SceneObject::Create("Mover");
    Recorder* watcher = AddRecorder(*doomed, "doomed");
    watcher->recordFrames = false;
    watcher->onDestroy = [&](Recorder& self) { mover->GetTransform().SetParent(&self.GetTransform()); };
    Ref<SceneObject> moverRef(mover);
    Engine::DestroyNow(doomed);
    EXPECT_TRUE(moverRef);
    // The refused move leaves the mover as it was: alive and without a parent. Had it been
    // attached, it would have gone down with the doomed tree.
    EXPECT_EQ(mover->GetTransform().Parent(), nullptr);
    EXPECT_EQ(refuge->GetTransform().ChildCount(), 0u);
}

TEST_F(DestroyTest, WhatIsHungUnderADyingTreeGoesWithItUnwoken) {
    SceneObject* prototype = SceneObject::Create("Prototype");
    AddRecorder(*prototype, "copy")->recordFrames = false;
    prototype->SetActive(false); // its copies keep the flag; switched on below
    SceneObject* root = SceneObject::Create("Root");
    Recorder* recorder = AddRecorder(*root, "root");
    recorder->recordFrames = false;
    Ref<SceneObject> made, copied;
    recorder->onDestroy = [&](Recorder& self) {
        // Creating an object under a dying parent is allowed and gives a usable pointer, but
        // nothing added there wakes, and it ends with the tree.
        SceneObject* child = SceneObject::Create("Late", self.GetTransform());
        AddRecorder(*child, "late");
        made = child;
        // The copy takes over this flag. From an inactive prototype it would stay asleep anyway,
        // and the missing Awake would prove nothing.
        prototype->SetActive(true);
        copied = Engine::Instantiate(*prototype, &self.GetTransform());
        prototype->SetActive(false);
    };
    Take();
    Engine::DestroyNow(root);
    EXPECT_FALSE(made);
    EXPECT_FALSE(copied);
    const Journal lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "late:Awake"), 0);
    // The prototype itself woke during setup and that line was dropped by Take, so a line found
    // here could only come from the copy.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "copy:Awake"), 0);
    // The prototype is still alive with its recorder, but the search passes over inactive objects,
    // so the list is empty.
    EXPECT_TRUE(Engine::FindComponents<Recorder>().empty());
    host->Step(0.25f);
}

} // namespace
