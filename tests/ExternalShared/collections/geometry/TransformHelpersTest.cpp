/*
 * Covers child lookups, deferred destruction, object names, a shake routine and transform
 * snapshots on small object trees. The shake is a coroutine: starting it runs it up to its first
 * wait, and each later host step resumes it until it ends, is stopped or loses its transform.
 * Snapshots store position, rotation and scale with a flag for local or world space, and may
 * follow another live transform instead of their stored values. The fixtures build on one another,
 * so each SetUp calls its base first.
 */
#include "Engine/HostTestSupport.h"
#include "Engine/core/Random.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/collections/GenericExtension.h"
#include "ExternalShared/collections/geometry/TransformExtension.h"
#include "ExternalShared/collections/geometry/TransformValue.h"

#include <cmath>

using namespace Engine;
using HostTests::Journal;
using Vexo::Extensions::TransformExtension;
using Vexo::Extensions::TransformValue;
using Vexo::Extensions::TransformValueExternal;
using Vexo::Extensions::TransformValueList;

namespace {

// Carries a number so that a lookup can prove which of several equally named objects it found.
class Tag : public Component {
public:
    explicit Tag(int value = 0) : value(value) {}
    int value;
};

void ExpectVectorNear(const Vector3& got, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

class TransformHelpers : public HostTests::HostTest {
protected:
    SceneObject* Child(SceneObject& parent, const char* name) {
        return SceneObject::Create(name, parent.GetTransform());
    }
};

TEST_F(TransformHelpers, ChildLookupsFindDirectChildrenAndTheirComponents) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* plain = Child(*root, "plain");
    Child(*root, "tagged")->AddComponent<Tag>(7);

    Transform* found = nullptr;
    EXPECT_TRUE(TransformExtension::TryGetChild(root->GetTransform(), "plain", found));
    EXPECT_EQ(found, &plain->GetTransform());
    EXPECT_FALSE(TransformExtension::TryGetChild(root->GetTransform(), "missing", found));
    // A failed lookup also clears the output, so the pointer from the successful call before it
    // does not linger.
    EXPECT_EQ(found, nullptr);

    // Deliberately not null and not valid: the lookup has to overwrite it, and nothing may
    // dereference it before that.
    Tag* tag = reinterpret_cast<Tag*>(1);
    EXPECT_TRUE(TransformExtension::TryGetChild(root->GetTransform(), "tagged", tag));
    EXPECT_EQ(tag->value, 7);
    EXPECT_FALSE(TransformExtension::TryGetChild(root->GetTransform(), "plain", tag))
        << "child without the type";
    EXPECT_EQ(tag, nullptr);
}

TEST_F(TransformHelpers, RecursiveLookupTakesTheFirstMatchingBranchInChildOrder) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* first = Child(*root, "first");
    SceneObject* second = Child(*root, "second");
    // The targets are created under the second branch first, so creation order and child order
    // disagree. The expected value 1 shows that child order decides.
    Child(*second, "target")->AddComponent<Tag>(2);
    Child(*first, "target")->AddComponent<Tag>(1);
    Child(*Child(*first, "deeper"), "target")->AddComponent<Tag>(3);

    Tag* tag = nullptr;
    ASSERT_TRUE(TransformExtension::TryGetChildRecursive(root->GetTransform(), "target", tag));
    EXPECT_EQ(tag->value, 1);
    // The search covers only the tree below the given transform, so starting at the second branch
    // yields its own target.
    EXPECT_TRUE(TransformExtension::TryGetChildRecursive(second->GetTransform(), "target", tag));
    EXPECT_EQ(tag->value, 2);
    EXPECT_FALSE(TransformExtension::TryGetChildRecursive(root->GetTransform(), "nobody", tag));
    EXPECT_EQ(tag, nullptr);
}

TEST_F(TransformHelpers, DestroyAllChildrenEmptiesTheParentAtTheEndOfTheFrameLastChildFirst) {
    SceneObject* root = SceneObject::Create("root");
    for (const char* name : {"a", "b", "c"})
        AddRecorder(*Child(*root, name), name);
    // Empties the journal of whatever was logged while the children were set up.
    Take();
    TransformExtension::DestroyAllChildren(root->GetTransform());
    // Destruction is only requested at this point. Code that runs later in the same frame still
    // sees all three children.
    EXPECT_EQ(root->GetTransform().ChildCount(), 3u) << "still there until the end of the frame";
    host->Step(0.125f);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0u);
    Journal destroyed;
    // Other callbacks may be logged during the step, so only the destroy lines are kept for
    // comparing the order.
    for (const std::string& line : Take())
        if (line.find("OnDestroy") != std::string::npos) destroyed.push_back(line);
    EXPECT_EQ(destroyed, (Journal{"c:OnDestroy", "b:OnDestroy", "a:OnDestroy"}));
}

TEST_F(TransformHelpers, NameOrNullNamesLiveObjectsOnly) {
    SceneObject* object = SceneObject::Create("named");
    Ref<SceneObject> ref(object);
    EXPECT_EQ(GenericExtension::NameOrNull(ref), "named");
    // The cast selects the raw pointer overload, which can test for null but cannot notice a
    // destroyed object.
    EXPECT_EQ(GenericExtension::NameOrNull(static_cast<const SceneObject*>(object)), "named");
    EXPECT_EQ(GenericExtension::NameOrNull(Ref<SceneObject>()), "null");
    EXPECT_EQ(GenericExtension::NameOrNull(static_cast<const SceneObject*>(nullptr)), "null");
    Tag* tag = object->AddComponent<Tag>();
    // A component has no name of its own here and reports that of its object.
    EXPECT_EQ(GenericExtension::NameOrNull(Ref<Tag>(tag)), "named");
    // From here on only the reference may be used, since both raw pointers now dangle.
    DestroyNow(object);
    EXPECT_EQ(GenericExtension::NameOrNull(ref), "null");
}

// ---- shake ----

class Shake : public TransformHelpers {
protected:
    void SetUp() override {
        TransformHelpers::SetUp();
        // Resets the shared random state so that the jolts do not depend on tests that ran
        // earlier.
        Random::ResetForTests();
        shaken = SceneObject::Create("shaken");
        shaken->GetTransform().SetPosition(start);
    }
    RoutineHandle Run(float time, float amp, float ampDuration) {
        // The same amplitude is used for both axes. The callback counts on the fixture, so a
        // missing and a doubled completion both show.
        return host->Routines().Start(TransformExtension::Shake(shaken->GetTransform(), time, amp, amp,
                                                                ampDuration, [this] { ++completions; }));
    }

    // The depth is not zero, so a shake that rebuilt the position from x and y alone would be
    // noticed.
    const Vector3 start{1.0f, 2.0f, 3.0f};
    SceneObject* shaken = nullptr;
    int completions = 0;
};

TEST_F(Shake, OfNoTimeCompletesInsideTheStartCall) {
    Run(0.0f, 1.0f, 0.1f);
    // No host step comes before this check, so the routine must have finished without waiting
    // once.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(shaken->GetTransform().Position(), start) << "depth included";
}

TEST_F(Shake, RunsOnRealTimeAtTimeScaleZeroAndReturnsToTheStart) {
    // Scaled time stands still from here on, so a shake that counted it would never end.
    host->SetTimeScale(0.0f);
    RoutineHandle handle = Run(0.5f, 1.0f, 0.1f);
    bool moved = false;
    // The limit of 100 frames is 3.125 seconds, ample for a shake of 0.5, and keeps a routine that
    // never ends from hanging the test.
    for (int frame = 0; frame < 100 && handle.IsRunning(); ++frame) {
        host->Step(0.03125f);
        const Vector3 at = shaken->GetTransform().Position();
        // Stays true once set, because a single frame may happen to land on the start again.
        moved = moved || at.x != start.x || at.y != start.y;
        ASSERT_EQ(at.z, start.z);
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    }
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(moved);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(shaken->GetTransform().Position(), start);
}

TEST_F(Shake, JoltsOfNoDurationEndAtOnceInsteadOfDividingByZero) {
    const struct {
        const char* name;
        float amp, ampDuration;
    } cases[] = {
        {"no amplitude", 0.0f, 0.1f}, {"no duration", 1.0f, 0.0f}, {"negative duration", 1.0f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the count and the position are reset before each run.
        completions = 0;
        shaken->GetTransform().SetPosition(start);
        RoutineHandle handle = Run(0.25f, c.amp, c.ampDuration);
        for (int frame = 0; frame < 20 && handle.IsRunning(); ++frame) {
            host->Step(0.0625f);
            const Vector3 at = shaken->GetTransform().Position();
            // Progress divided by a duration of zero would turn into NaN or infinity and reach the
            // position through the jolt.
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(shaken->GetTransform().Position(), start);
    }
}

TEST_F(Shake, StoppedEarlyItStaysWhereItIsAndSkipsCompletion) {
    RoutineHandle handle = Run(2.0f, 1.0f, 0.5f);
    host->Step(0.0625f);
    host->Step(0.0625f);
    const Vector3 where = shaken->GetTransform().Position();
    // Two frames make 0.125 of 2 seconds, so the shake is well under way. Stopping drops the
    // routine where it waits: neither the return to the start nor the callback runs.
    host->Routines().Stop(handle);
    host->Step(0.0625f);
    EXPECT_EQ(shaken->GetTransform().Position(), where);
    EXPECT_EQ(completions, 0);

    Run(2.0f, 1.0f, 0.5f);
    // The routine is still waiting when its transform disappears, and the steps that follow must
    // not let it touch the destroyed object.
    DestroyNow(shaken);
    for (int i = 0; i < 3; ++i)
        host->Step(0.0625f);
    EXPECT_EQ(completions, 0) << "a destroyed transform ends the shake quietly";
}

// ---- snapshots ----

class Snapshots : public TransformHelpers {
protected:
    void SetUp() override {
        TransformHelpers::SetUp();
        parent = SceneObject::Create("parent");
        parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        // A quarter turn makes local and world values differ clearly: the child's local (1, 0, 0)
        // becomes (10, 0, 0) + (0, 1, 0) = (10, 1, 0) in the world.
        parent->GetTransform().SetRotation(Quaternion::FromAxisAngle(90.0f, {0, 0, 1}));
        child = Child(*parent, "child");
        child->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        child->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        sibling = Child(*parent, "sibling");
    }
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    SceneObject* sibling = nullptr;
};

TEST_F(Snapshots, WorldSnapshotsHoldWorldPlacesAndTheLocalScale) {
    const TransformValue world(child->GetTransform());
    ExpectVectorNear(world.Position, {10.0f, 1.0f, 0.0f});
    EXPECT_EQ(world.Scale, Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_FALSE(world.Local);

    // Has no parent, so the world place can be applied without the rotated frame in between.
    SceneObject* other = SceneObject::Create("other");
    world.SetTo(other->GetTransform());
    ExpectVectorNear(other->GetTransform().Position(), {10.0f, 1.0f, 0.0f});
    EXPECT_EQ(other->GetTransform().LocalScale(), Vector3(2.0f, 2.0f, 2.0f));
}

TEST_F(Snapshots, LocalSnapshotsAreAppliedAsLocalValues) {
    const TransformValue local(child->GetTransform(), true);
    EXPECT_EQ(local.Position, Vector3(1.0f, 0.0f, 0.0f));
    // The sibling has the same parent, so equal local values put it at the child's world place
    // too.
    local.SetTo(sibling->GetTransform());
    EXPECT_EQ(sibling->GetTransform().LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
    ExpectVectorNear(sibling->GetTransform().Position(), {10.0f, 1.0f, 0.0f});

    TransformValue to = local;
    to.Position = {3.0f, 0.0f, 0.0f};
    // Halfway between local x = 1 and x = 3 is 2. The space is taken from the start snapshot,
    // which is local here.
    TransformValue::Lerp(local, to, sibling->GetTransform(), 0.5f);
    ExpectVectorNear(sibling->GetTransform().LocalPosition(), {2.0f, 0.0f, 0.0f});
    TransformValue::LerpPosition(local, to, sibling->GetTransform(), 1.0f);
    ExpectVectorNear(sibling->GetTransform().LocalPosition(), {3.0f, 0.0f, 0.0f});

    // A world snapshot as the start makes the blend a world one.
    const TransformValue world(child->GetTransform());
    // A factor of 0 should land exactly on the start, and it does so in world space even though
    // the end snapshot is local.
    TransformValue::Lerp(world, to, sibling->GetTransform(), 0.0f);
    ExpectVectorNear(sibling->GetTransform().Position(), world.Position);
}

TEST_F(Snapshots, ALiveCachedTransformWinsOverTheStoredValues) {
    SceneObject* mark = SceneObject::Create("mark");
    mark->GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
    const TransformValue from(sibling->GetTransform());
    // Stores the child's values but also refers to the marker. While the marker lives its place
    // (0, 0, 8) is used, otherwise the stored (10, 1, 0).
    const TransformValue to(child->GetTransform(), &mark->GetTransform());
    SceneObject* mover = SceneObject::Create("mover");
    TransformValue::Lerp(from, to, mover->GetTransform(), 1.0f);
    ExpectVectorNear(mover->GetTransform().Position(), {0.0f, 0.0f, 8.0f});
    to.SetTo(mover->GetTransform());
    ExpectVectorNear(mover->GetTransform().Position(), {0.0f, 0.0f, 8.0f});

    // The snapshot has to notice that its marker is gone and fall back, not read through a stale
    // pointer.
    DestroyNow(mark);
    to.SetTo(mover->GetTransform());
    ExpectVectorNear(mover->GetTransform().Position(), {10.0f, 1.0f, 0.0f});
    TransformValue::LerpRotation(from, to, mover->GetTransform(), 1.0f);
    EXPECT_NEAR(Quaternion::Angle(mover->GetTransform().Rotation(), to.Rotation), 0.0f, 0.05f);
}

TEST_F(Snapshots, LocalBlendsAndSetLocalWorkInLocalSpace) {
    // The local flag is left at its default, because LerpLocal and SetLocal work in local space by
    // themselves.
    TransformValue target;
    target.Position = {4.0f, 0.0f, 0.0f};
    target.Scale = {3.0f, 3.0f, 3.0f};
    TransformValue::LerpLocal(child->GetTransform(), target, 0.5f);
    // Halfway from 1 to 4 is 2.5, and the scale goes from 2 to 3 in the same way. Halves are exact
    // in a float, so no tolerance is needed.
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(2.5f, 0.0f, 0.0f));
    EXPECT_EQ(child->GetTransform().LocalScale(), Vector3(2.5f, 2.5f, 2.5f));
    TransformValueExternal::SetLocal(sibling->GetTransform(), target);
    EXPECT_EQ(sibling->GetTransform().LocalPosition(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(sibling->GetTransform().LocalScale(), Vector3(3.0f, 3.0f, 3.0f));

    TransformValueList list;
    list.List.push_back(target);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Item(0).Position, target.Position);
    // With one entry, index 1 is the first past the end, and access is checked, so it throws.
    EXPECT_THROW(list.Item(1), std::out_of_range);
}

} // namespace
