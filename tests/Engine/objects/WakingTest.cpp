/*
 * Checks when components receive Awake, OnEnable, Start, the frame callbacks and OnDisable as
 * objects are switched on and off, moved in the tree or given new components. Recorders write each
 * callback into the journal, and a test compares the exact sequence after each action. Waking and
 * enabling happen inside the call that causes them, while Start waits for the next step of the
 * host. The last part uses a component that switches another object from inside its own callback,
 * to show that repeated switching of a subtree needs no memory allocations.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/objects/Transform.h"
#include "support/CountingAllocator.h"

using Engine::SceneObject;
using HostTests::HostTest;
using HostTests::Journal;
using HostTests::Recorder;

namespace {

using WakingTest = HostTest;

TEST_F(WakingTest, AddComponentOnAnActiveObjectWakesBeforeReturning) {
    SceneObject* object = SceneObject::Create("Active");
    AddRecorder(*object, "a");
    EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable"}));
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(WakingTest, AddComponentOnAnInactiveObjectWaitsForTheFirstActivation) {
    SceneObject* object = SceneObject::Create("Sleeper");
    // Comes before the component is added; on an active object the recorder would wake at once.
    object->SetActive(false);
    Recorder* recorder = AddRecorder(*object, "a");
    host->Step(0.25f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(recorder->HasAwoken());

    object->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable"}));
    // Off and on again before any step, so Start is still due and must come just once, in the step
    // below.
    object->SetActive(false);
    object->SetActive(true);
    // Awake and Start happen once only.
    EXPECT_EQ(Take(), (Journal{"a:OnDisable", "a:OnEnable"}));
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(WakingTest, DisabledBehaviourWakesButWaitsForEnableBeforeStarting) {
    SceneObject* object = SceneObject::Create("Object");
    object->SetActive(false);
    Recorder* recorder = AddRecorder(*object, "a");
    recorder->SetEnabled(false);
    object->SetActive(true);
    host->Step(0.25f);
    // Waking depends on the object being active, not on the component being enabled. Enabling,
    // starting and updating all wait for the component's own switch.
    EXPECT_EQ(Take(), (Journal{"a:Awake"}));

    recorder->SetEnabled(true);
    EXPECT_EQ(Take(), (Journal{"a:OnEnable"}));
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
    // Takes effect at once, so the following step adds no Update line.
    recorder->SetEnabled(false);
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"a:OnDisable"}));
}

TEST_F(WakingTest, ActivationWalksTheSubtreeParentsFirstAndStopsAtInactiveChildren) {
    SceneObject* root = SceneObject::Create("Root");
    root->SetActive(false);
    SceneObject* child = SceneObject::Create("Child", root->GetTransform());
    SceneObject* grandchild = SceneObject::Create("Grandchild", child->GetTransform());
    SceneObject* sleeping = SceneObject::Create("Sleeping", root->GetTransform());
    sleeping->SetActive(false);
    // Added from the deepest object upwards, the reverse of the expected order. The journal can
    // then show that waking follows the tree and not the order of adding.
    AddRecorder(*grandchild, "grandchild");
    AddRecorder(*child, "child");
    AddRecorder(*root, "root");
    AddRecorder(*sleeping, "sleeping");
    EXPECT_TRUE(Take().empty());

    root->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable", "grandchild:Awake",
                               "grandchild:OnEnable"}));
    EXPECT_TRUE(grandchild->ActiveInTree());
    EXPECT_FALSE(sleeping->ActiveInTree());

    // Switching off goes parents first as well. The sleeping object was never enabled and so
    // reports nothing.
    root->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"root:OnDisable", "child:OnDisable", "grandchild:OnDisable"}));
    // Only the root's flag was changed. The child keeps its own flag, which is how it comes back
    // when the root does.
    EXPECT_TRUE(child->OwnActive());
    EXPECT_FALSE(child->ActiveInTree());
}

TEST_F(WakingTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    SceneObject* inactive = SceneObject::Create("Inactive");
    inactive->SetActive(false);
    SceneObject* object = SceneObject::Create("Object");
    AddRecorder(*object, "a");
    Take();
    object->GetTransform().SetParent(&inactive->GetTransform());
    EXPECT_EQ(Take(), (Journal{"a:OnDisable"}));
    // Returning to the root level makes the object active again. It is enabled, but Awake is not
    // repeated.
    object->GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Journal{"a:OnEnable"}));
}

TEST_F(WakingTest, AwakeThatDeactivatesItsObjectHoldsBackTheRest) {
    SceneObject* object = SceneObject::Create("Object");
    object->SetActive(false);
    Recorder* first = AddRecorder(*object, "first");
    AddRecorder(*object, "second");
    // Runs in the middle of the waking walk. The walk must notice that the object is now inactive
    // and skip both this component's OnEnable and all of the second one.
    first->onAwake = [](Recorder& self) { self.Owner().SetActive(false); };
    object->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"first:Awake"}));
    first->onAwake = nullptr;
    // The walk picks up where it was cut short: first has already woken and is just enabled, while
    // second gets its Awake now.
    object->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"first:OnEnable", "second:Awake", "second:OnEnable"}));
}

TEST_F(WakingTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    SceneObject* object = SceneObject::Create("Object");
    Recorder* spawner = AddRecorder(*object, "spawner");
    // Leaves out the spawner's frame lines but not its Start, so the second step shows the late
    // component alone.
    spawner->recordFrames = false;
    spawner->onUpdate = [this](Recorder& self) {
        self.onUpdate = nullptr;
        AddRecorder(self.Owner(), "late");
    };
    host->Step(0.25f);
    // Being added during Update wakes and enables the new component at once, but the current
    // frame's round of starts is over, so Start has to wait.
    EXPECT_EQ(Take(), (Journal{"spawner:Awake", "spawner:OnEnable", "spawner:Start", "late:Awake", "late:OnEnable"}));
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"late:Start", "late:Update", "late:LateUpdate"}));
}

} // namespace

namespace {

// Counts its switches in plain integers instead of writing journal lines, since building strings
// could allocate and spoil the measurement.
class Toggler : public Engine::Behaviour {
public:
    explicit Toggler(SceneObject* other) : other_(other) {}
    int enables = 0;
    int disables = 0;

protected:
    // Switching another object on and off from inside a callback nests a second subtree walk.
    void OnEnable() override {
        ++enables;
        // A null target ends the nesting: the inner object's toggler only counts.
        if (other_ != nullptr) {
            other_->SetActive(false);
            other_->SetActive(true);
        }
    }
    void OnDisable() override { ++disables; }

private:
    SceneObject* other_;
};

TEST_F(WakingTest, SwitchingAWarmSubtreeOnAndOffAllocatesNothing) {
    SceneObject* inner = SceneObject::Create("Inner");
    inner->AddComponent<Toggler>(nullptr);
    SceneObject* root = SceneObject::Create("Root");
    auto* outer = root->AddComponent<Toggler>(inner);
    for (int i = 0; i < 3; ++i) SceneObject::Create("Child", root->GetTransform())->AddComponent<Toggler>(nullptr);
    // Two rounds before the measurement let any buffers used by the walk grow to the size they
    // need, including those for the nested walk.
    for (int i = 0; i < 2; ++i) {
        root->SetActive(false);
        root->SetActive(true);
    }
    const int enablesBefore = outer->enables;

    // Counting starts here, after the warm-up, so what it sees belongs to the ten rounds.
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 10; ++i) {
        root->SetActive(false);
        root->SetActive(true);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(outer->enables, enablesBefore + 10);
    // Two from the warm-up and ten from the measured rounds. Adding the component enabled it
    // without a disable before.
    EXPECT_EQ(outer->disables, 12);
}

} // namespace
