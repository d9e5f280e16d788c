// Row pools of components and scene objects, the prefab group and the control list.

#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/runtime/pools/ComponentPool.h"
#include "ExternalShared/runtime/pools/ControlPoolingBehaviour.h"
#include "ExternalShared/runtime/pools/GameObjectPool.h"
#include "ExternalShared/runtime/pools/HorizontalPrefabGroupBase.h"

#include <string>
#include <vector>

namespace {

using Engine::Ref;
using Engine::SceneObject;
using Engine::Vector3;

class Marker : public Engine::Behaviour {};
class MarkerPool : public ComponentPool<Marker> {};

class RowPoolTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // "Row" carrying a MarkerPool whose template is the child "Item" at local (2, 0, 0).
    MarkerPool* MakeRow() {
        SceneObject* row = SceneObject::Create("Row");
        SceneObject* item = SceneObject::Create("Item", row->GetTransform());
        item->GetTransform().SetLocalPosition(Vector3(2, 0, 0));
        MarkerPool* pool = row->AddComponent<MarkerPool>();
        pool->Prefab = item->AddComponent<Marker>();
        return pool;
    }

    // Reads the element's own active flag, so the result does not depend on whether a parent is
    // active.
    static std::vector<bool> Shown(const MarkerPool& pool) {
        std::vector<bool> shown;
        for (const Ref<Marker>& element : pool.AllElements()) shown.push_back(element->Owner().OwnActive());
        return shown;
    }
};

// Capacity 3 is the template plus two clones. Going to 1 leaves only the template shown, 0 hides
// that as well, and 3 shows all again. The element count stays 3 throughout, because shrinking
// hides and never removes.
TEST_F(RowPoolTest, ComponentPoolShowsTheTemplateAndClonesAndKeepsHiddenOnes) {
    MarkerPool* pool = MakeRow();
    pool->Capacity(3);
    ASSERT_EQ(pool->AllElements().size(), 3u);
    // Ids are remembered instead of pointers, since a new clone could be placed at the address of
    // a destroyed one.
    const uint64_t firstClone = pool->Item(1)->Id();
    const uint64_t secondClone = pool->Item(2)->Id();
    struct Step {
        int capacity;
        std::vector<bool> shown;
    };
    const Step steps[] = {{1, {true, false, false}}, {0, {false, false, false}}, {3, {true, true, true}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.capacity);
        pool->Capacity(step.capacity);
        EXPECT_EQ(pool->Capacity(), step.capacity);
        EXPECT_EQ(Shown(*pool), step.shown);
    }
    EXPECT_EQ(pool->Item(1)->Id(), firstClone); // the same clones came back
    EXPECT_EQ(pool->Item(2)->Id(), secondClone);
    Engine::Transform& clone = pool->Item(1)->GetTransform();
    EXPECT_EQ(clone.Parent(), &pool->GetTransform());
    // Clones take over the local position of the template, (2, 0, 0), under the same row.
    EXPECT_EQ(clone.LocalPosition(), Vector3(2, 0, 0));
}

TEST_F(RowPoolTest, ComponentPoolCursorCyclesOverTheShownElements) {
    MarkerPool* pool = MakeRow();
    pool->Capacity(3);
    Marker* e0 = pool->Item(0);
    Marker* e1 = pool->Item(1);
    Marker* e2 = pool->Item(2);
    EXPECT_EQ(pool->next(), e0);
    EXPECT_EQ(pool->next(), e1);
    EXPECT_EQ(pool->next(), e2);
    EXPECT_EQ(pool->next(), e0);
    // next() returns the element at the cursor and then moves on. After four calls over three
    // elements the cursor has wrapped past e0 and stands on e1.
    EXPECT_EQ(pool->current(), e1);
    pool->index.Set(0);
    // previous() goes the other way round: from index 0 it wraps to the last element.
    EXPECT_EQ(pool->previous(), e2);
}

TEST_F(RowPoolTest, ComponentPoolResetHidesEverythingAndRewindsTheCursor) {
    MarkerPool* pool = MakeRow();
    Ref<SceneObject> stray = SceneObject::Create("Stray", pool->GetTransform());
    pool->Capacity(2);
    // Moves the cursor off 0, so that the rewind checked below is visible.
    pool->next();
    pool->Reset();
    EXPECT_EQ(Shown(*pool), (std::vector<bool>{false, false}));
    EXPECT_EQ(static_cast<int>(pool->index), 0);
    // Capacity still says 2 although both elements are hidden, so after a reset it does not tell
    // how many are shown.
    EXPECT_EQ(pool->Capacity(), 2);
    host->Step(0.25f);
    EXPECT_FALSE(stray); // other children go at the end of the frame
    EXPECT_TRUE(pool->Prefab);
}

TEST_F(RowPoolTest, GameObjectPoolRepairsItsStoredContainerOnWake) {
    SceneObject* row = SceneObject::Create("Row");
    // An inactive row does not wake its components, which leaves time to fill Prefab and Container
    // before the pool reads them.
    row->SetActive(false);
    SceneObject* item = SceneObject::Create("Item", row->GetTransform());
    SceneObject* gone = SceneObject::Create("Gone", row->GetTransform());
    auto* pool = row->AddComponent<GameObjectPool>();
    pool->Prefab = item;
    pool->Container = {Ref<SceneObject>(gone)};
    // Leaves a dead reference as the only stored entry. Waking must drop it and put the template
    // in its place, which gives size 1 with the item at index 0.
    Engine::DestroyNow(gone);
    row->SetActive(true);

    ASSERT_EQ(pool->Container.size(), 1u);
    EXPECT_EQ(pool->Item(0), item);
    EXPECT_EQ(pool->Capacity(), 0);
    EXPECT_FALSE(item->OwnActive());

    pool->Capacity(3);
    ASSERT_EQ(pool->Container.size(), 3u);
    EXPECT_TRUE(pool->Item(2)->OwnActive());
    EXPECT_EQ(pool->Item(2)->GetTransform().Parent(), &row->GetTransform());
    pool->Capacity(1);
    EXPECT_FALSE(pool->Item(1)->OwnActive());

    // Held as a Ref, so it can be asked after the clone is gone. Clear forgets the clones at once,
    // but this one is only expected to be dead after the next frame. The template survives.
    Ref<SceneObject> clone = pool->Item(1);
    pool->Clear();
    EXPECT_EQ(pool->Container.size(), 1u);
    EXPECT_EQ(pool->Capacity(), 0);
    host->Step(0.25f);
    EXPECT_FALSE(clone);
    EXPECT_TRUE(item->IsAlive());
}

// Counts the wake-ups of the pooled object it sits on.
class WakeCounter : public Engine::Behaviour {
public:
    explicit WakeCounter(int* awakened) : awakened_(awakened) {}

protected:
    void Awake() override { ++*awakened_; }

private:
    // Belongs to the test, which must keep the counter alive as long as the component can still
    // wake.
    int* awakened_;
};

TEST_F(RowPoolTest, GameObjectPoolShowsItsStoredElementsOnceOnWakeThenHidesThem) {
    SceneObject* row = SceneObject::Create("Row");
    row->SetActive(false);
    SceneObject* item = SceneObject::Create("Item", row->GetTransform());
    SceneObject* stored = SceneObject::Create("Stored", row->GetTransform());
    // Inactive in its own right, so activating the row alone does not wake it. The count of 1
    // therefore means that the pool itself switched it on before hiding it.
    stored->SetActive(false);
    int awakened = 0;
    stored->AddComponent<WakeCounter>(&awakened);
    auto* pool = row->AddComponent<GameObjectPool>();
    pool->Prefab = item;
    pool->Container = {Ref<SceneObject>(stored)};
    row->SetActive(true);

    EXPECT_EQ(awakened, 1); // the stored element was shown on the way to capacity 0
    EXPECT_EQ(pool->Capacity(), 0);
    EXPECT_FALSE(stored->OwnActive());
    EXPECT_FALSE(item->OwnActive());
}

TEST_F(RowPoolTest, GameObjectPoolSetsItselfUpAtTheFirstCapacityChange) {
    SceneObject* row = SceneObject::Create("Row");
    row->SetActive(false);
    SceneObject* item = SceneObject::Create("Item", row->GetTransform());
    auto* pool = row->AddComponent<GameObjectPool>();
    pool->Prefab = item;
    // Set up on demand, the pool fills its container to 2 right here. If waking ran the setup
    // again, the capacity would fall back to 0, as it does in the tests above.
    pool->Capacity(2); // before any wake
    EXPECT_EQ(pool->Container.size(), 2u);
    row->SetActive(true); // waking does not set it up again
    EXPECT_EQ(pool->Capacity(), 2);
}

TEST_F(RowPoolTest, ImagePoolClonesItsTemplateImage) {
    SceneObject* row = SceneObject::Create("Row");
    SceneObject* item = SceneObject::Create("Image", row->GetTransform());
    ImagePool* pool = row->AddComponent<ImagePool>();
    pool->Prefab = item->AddComponent<Engine::Image>();
    pool->Capacity(2);
    ASSERT_NE(pool->Item(1), nullptr);
    EXPECT_NE(pool->Item(1), pool->Item(0));
    EXPECT_EQ(pool->Item(1)->GetTransform().Parent(), &row->GetTransform());
}

class MarkerGroup : public HorizontalPrefabGroupBase<Marker> {};

// Both children carrying a Marker are gathered, giving 2 elements, and capacity 3 adds one clone.
// Its local position is (11, 0, 0): 10 from the group plus 1 from the template, so the template's
// world position is stored as a local one.
TEST_F(RowPoolTest, PrefabGroupGathersOnWakeAndPlacesClonesAtTheTemplatesWorldPosition) {
    SceneObject* group = SceneObject::Create("Group");
    group->SetActive(false);
    group->GetTransform().SetLocalPosition(Vector3(10, 0, 0));
    SceneObject* item = SceneObject::Create("Item", group->GetTransform());
    item->GetTransform().SetLocalPosition(Vector3(1, 0, 0));
    item->AddComponent<Marker>();
    SceneObject* second = SceneObject::Create("Second", group->GetTransform());
    second->AddComponent<Marker>();
    auto* row = group->AddComponent<MarkerGroup>();
    row->Prefab = item;
    group->SetActive(true);

    EXPECT_EQ(row->Count(), 2);
    EXPECT_FALSE(item->OwnActive()); // capacity 0 after waking
    row->Capacity(3);
    ASSERT_EQ(row->Count(), 3);
    Engine::Transform& clone = row->Item(2)->GetTransform();
    EXPECT_EQ(clone.Parent(), &group->GetTransform());
    EXPECT_EQ(clone.LocalPosition(), Vector3(11, 0, 0));
    // The gathered element comes back into view because capacity 3 covers it too.
    EXPECT_TRUE(second->OwnActive());
}

class Buttons : public ControlPoolingBehaviour<Marker> {
public:
    // Counts the calls of SetupControl, so the test can tell new controls from reused ones.
    int setups = 0;
    void SetupControl(Marker* control) override {
        // On null this returns before the count, so a null control also shows up as a missing
        // setup.
        ASSERT_NE(control, nullptr);
        ++setups;
    }
};

// Asking for 3 and then 5 adds just two controls, so there are 5 setups and not 8. Asking for 2
// afterwards changes nothing.
TEST_F(RowPoolTest, ControlListOnlyGrowsAndRefusesIndicesPastTheEnd) {
    Engine::Templates::Register("GUI/Button", [](SceneObject& root) { root.AddComponent<Marker>(); });
    SceneObject* menu = SceneObject::Create("Menu");
    auto* buttons = menu->AddComponent<Buttons>();
    buttons->DefaultPrefab = Engine::Templates::Find("GUI/Button");
    buttons->RequestControls(3);
    buttons->RequestControls(5);
    EXPECT_EQ(buttons->Count(), 5);
    EXPECT_EQ(buttons->setups, 5);
    buttons->RequestControls(2);
    EXPECT_EQ(buttons->Count(), 5);
    // The clone is named after the last part of the template path, with "(Clone)" added.
    EXPECT_EQ(buttons->GetControl(4)->Owner().Name(), "Button(Clone)");
    // Written out by hand because EXPECT_THROW checks only the type, and the message matters here
    // as well. Index 5 is the first one past the end of five controls.
    try {
        buttons->GetControl(5);
        ADD_FAILURE() << "no error";
    } catch (const Vexo::IndexOutOfRangeError& error) {
        EXPECT_STREQ(error.what(), "Invalid image index!");
    }
    // A negative index raises a different error type from one past the end, so callers can't catch
    // both under the latter.
    EXPECT_THROW(buttons->GetControl(-1), Vexo::ArgumentOutOfRangeError);

    // A second list on the same object with no DefaultPrefab set: the first control it would have
    // to create raises the error.
    Buttons* empty = menu->AddComponent<Buttons>();
    EXPECT_THROW(empty->RequestControls(1), Vexo::NullReferenceError);
}

} // namespace
