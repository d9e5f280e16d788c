/*
 * Checks how pools keyed by template hand out, take back and reorder their objects. A spawn takes
 * the first free record or clones the template when none is free; a despawn deactivates the object
 * and frees its record. In-use records sit at the front of one array with the free ones behind,
 * and FirstAvailableIndex marks the border. It is -1 after a clone was added with nothing free,
 * but equals the pool's size once the last free record was reused. Tests assert exact positions,
 * so the order of their spawns and despawns matters.
 */
#include "PoolFixture.h"

#include "Engine/objects/Lifetime.h"
#include "support/CountingAllocator.h"

namespace PoolTests {

using PoolManagement::ObjectPool;

// Three spawns fill indices 0, 1 and 2. Releasing a, the oldest, moves the border to 2, so its
// record now stands behind the other two and is the one the next spawn picks.
TEST_F(PoolTest, ReleasedLastIsSpawnedNextAtTheNewPlaceAndParent) {
    Engine::SceneObject* a = SpawnEffect({1, 0, 0});
    Engine::SceneObject* b = SpawnEffect({2, 0, 0});
    Engine::SceneObject* c = SpawnEffect({3, 0, 0});
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    a->GetTransform().SetLocalScale({2, 2, 2});
    Despawn(a);
    EXPECT_FALSE(a->OwnActive());
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), 2);

    Engine::SceneObject* parent = Engine::SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    // Cleared here so that the comparison below sees the hooks of the second spawn alone.
    Journal().clear();
    Engine::SceneObject* again = ObjectPool::Spawn(kEffect, &parent->GetTransform(), {4, 5, 6});

    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->OwnActive());
    EXPECT_EQ(a->GetTransform().Parent(), &parent->GetTransform());
    // The requested place is in world space: under the parent at x = 10 the object still reports x
    // = 4, not 14.
    EXPECT_EQ(a->GetTransform().Position(), (Engine::Vector3{4, 5, 6}));
    // Spawning sets parent and place but leaves the local scale alone, so a scale changed during
    // one use carries over into the next.
    EXPECT_EQ(a->GetTransform().LocalScale(), (Engine::Vector3{2, 2, 2}));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"reset"}));
    EXPECT_EQ(EffectPool().Count(), 3);
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), 3);
}

// Once the last free record is reused the free block starts at the size; a release from
// there must still move the record behind the in-use block.
TEST_F(PoolTest, ReleaseAfterTheLastFreeRecordWasReused) {
    Engine::SceneObject* a = SpawnEffect();
    Engine::SceneObject* b = SpawnEffect();
    Engine::SceneObject* c = SpawnEffect();
    Despawn(c);
    ASSERT_EQ(SpawnEffect(), c);
    PoolManagement::SimpleGameObjectPool& pool = EffectPool();
    // Three, not -1: all records are in use, yet the border stands one past the last index.
    ASSERT_EQ(pool.FirstAvailableIndex(), 3);

    // The record of a has to travel from index 0 to index 2, the new border. Each record's Index
    // must follow its position, because a later release finds its place through it.
    Despawn(a);
    EXPECT_EQ(pool.FirstAvailableIndex(), 2);
    EXPECT_EQ(pool.RecordAt(2)->gameObject.Get(), a);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool.RecordAt(i)->Index, i);
    EXPECT_TRUE(pool.RecordAt(0)->IsInUse());
    EXPECT_TRUE(pool.RecordAt(1)->IsInUse());
    EXPECT_TRUE(b->OwnActive());
    EXPECT_EQ(SpawnEffect(), a);
    EXPECT_EQ(pool.Count(), 3);
}

// The first spawn finds no pool content and the second finds nothing free, so both clone. The
// clone carries the last part of the template path as its name, and the border stays at -1.
TEST_F(PoolTest, SpawnWithEveryRecordInUseClonesUnderTheTemplateName) {
    Engine::SceneObject* first = SpawnEffect();
    Engine::SceneObject* second = SpawnEffect();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Name(), "Death_Effect_Standard");
    EXPECT_EQ(EffectPool().Count(), 2);
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), -1);
    for (int i = 0; i < EffectPool().Count(); ++i)
        EXPECT_EQ(EffectPool().RecordAt(i)->Index, i);
}

// The amount given to Precache is the number of free records wanted, not the number to add.
// Precached objects stay inactive and get no Reset until they are spawned.
TEST_F(PoolTest, PrecacheLeavesFreeDeactivatedRecordsAndReusesThem) {
    ObjectPool::Precache(kEffect, 3);
    PoolManagement::SimpleGameObjectPool& pool = EffectPool();
    ASSERT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.FirstAvailableIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool.RecordAt(i)->Index, i);
        EXPECT_FALSE(pool.RecordAt(i)->IsInUse());
        EXPECT_FALSE(pool.RecordAt(i)->gameObject->OwnActive());
    }
    EXPECT_EQ(Count("reset"), 0);

    SpawnEffect();
    // One record is in use and two are free, which already covers the two asked for, so the count
    // stays at 3.
    ObjectPool::Precache(kEffect, 2);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.FirstAvailableIndex(), 1);

    // Four free records are wanted and two exist, so two are added: 1 in use + 4 free = 5. The
    // border stays at 1 since new free records go behind it.
    ObjectPool::Precache(kEffect, 4);
    EXPECT_EQ(pool.Count(), 5);
    EXPECT_EQ(pool.FirstAvailableIndex(), 1);
}

// The second despawn still runs the before and despawn hooks, but Free is raised just once and the
// border does not move again. Moving it to 0 would offer the other object, still in use, to the
// next spawn.
TEST_F(PoolTest, DespawningTwiceFreesAndResortsOnce) {
    Engine::SceneObject* a = SpawnEffect();
    SpawnEffect();
    Journal().clear();
    Despawn(a);
    Despawn(a);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"before", "free", "despawn", "before", "despawn"}));
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), 1);
}

// Clearing drops the records only. The pool itself and the cached template stay, and an object
// already spawned lives on, active, without being offered again.
TEST_F(PoolTest, ClearCacheEmptiesPoolsButKeepsPoolsTemplatesAndObjects) {
    Engine::SceneObject* a = SpawnEffect();
    ObjectPool::Precache(kEffect, 2);
    ASSERT_EQ(ObjectPool::PoolCount(), 1u);

    ObjectPool::ClearCache();

    EXPECT_EQ(ObjectPool::PoolCount(), 1u);
    EXPECT_EQ(ObjectPool::CachedTemplateCount(), 1u);
    EXPECT_EQ(EffectPool().Count(), 0);
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), -1);
    EXPECT_TRUE(a->IsAlive());
    EXPECT_TRUE(a->OwnActive());
    Engine::SceneObject* fresh = SpawnEffect();
    EXPECT_NE(fresh, a);
    EXPECT_EQ(EffectPool().Count(), 1);
}

// The old record and the current one were both given index 0. Releasing by index alone would
// therefore free the current object while it is in use, so the pool has to notice that the record
// is no longer its own.
TEST_F(PoolTest, DespawnThroughARecordForgottenByClearCacheNeverFreesAnInUseObject) {
    Engine::SceneObject* old = SpawnEffect();
    ObjectPool::ClearCache();
    Engine::SceneObject* current = SpawnEffect();
    Journal().clear();

    Despawn(old);

    // No "free" entry: the hooks run, but nothing is released.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"before", "despawn"}));
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), -1);
    EXPECT_TRUE(current->OwnActive());
    Engine::SceneObject* next = SpawnEffect();
    EXPECT_NE(next, current);
    EXPECT_NE(next, old);
}

// Both templates end in "Spark", so a pool looked up by object name would hand the left object to
// the right spawn. The layer of 5 shows which template the clone came from.
TEST_F(PoolTest, TemplatesWithTheSameObjectNameKeepSeparatePools) {
    Engine::Templates::Register("Left/Spark", [](Engine::SceneObject& root) { root.AddComponent<Probe>(); });
    Engine::Templates::Register("Right/Spark", [](Engine::SceneObject& root) {
        root.AddComponent<Probe>();
        root.SetLayer(5);
    });
    Engine::SceneObject* left = ObjectPool::Spawn("Left/Spark", {});
    Despawn(left);
    Engine::SceneObject* right = ObjectPool::Spawn("Right/Spark", {});

    EXPECT_NE(right, left);
    EXPECT_EQ(right->Layer(), 5);
    EXPECT_EQ(ObjectPool::PoolCount(), 2u);
    EXPECT_EQ(ObjectPool::Spawn("Left/Spark", {}), left);
}

// Cloning by path names the clone after the full path, while cloning from the template object uses
// that object's shorter name. Repeated lookups of one path return the same template object.
TEST_F(PoolTest, TemplateCacheIsKeyedByPathAndClonesAreNamedByTheForm) {
    Engine::SceneObject* source = Effect();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Name(), "Death_Effect_Standard");
    EXPECT_EQ(ObjectPool::GetGameObject(kEffect), source);

    EXPECT_EQ(ObjectPool::Instantiate(kEffect)->Name(), kEffect);
    EXPECT_EQ(ObjectPool::Instantiate(source)->Name(), "Death_Effect_Standard");
    Engine::SceneObject* placed = ObjectPool::Instantiate(kEffect, Engine::Vector3{1, 2, 3});
    EXPECT_EQ(placed->Name(), kEffect);
    EXPECT_EQ(placed->GetTransform().Position(), (Engine::Vector3{1, 2, 3}));
    Probe* probe = ObjectPool::Instantiate<Probe>(source, Engine::Vector3{0, 1, 0});
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Owner().Name(), "Death_Effect_Standard");
    // Instantiate does not pool.
    EXPECT_EQ(ObjectPool::PoolCount(), 0u);
}

// A missing template yields null from each spawning form and no pool is made. Five calls and a
// later lookup share one log line, since the first miss is remembered.
TEST_F(PoolTest, MissingTemplateIsLoggedOnceAndEveryFormAnswersNone) {
    EXPECT_EQ(ObjectPool::Spawn("Effects/Missing", {}), nullptr);
    EXPECT_EQ(ObjectPool::Spawn<Probe>("Effects/Missing", nullptr, Engine::Vector3{}), nullptr);
    EXPECT_EQ(ObjectPool::SpawnUI("Effects/Missing", nullptr, {}, ObjectPool::baseQuaternion), nullptr);
    EXPECT_EQ(ObjectPool::Instantiate("Effects/Missing"), nullptr);
    ObjectPool::Precache("Effects/Missing", 2);
    // Registering it later changes nothing: the miss is cached.
    Engine::Templates::Register("Effects/Missing", [](Engine::SceneObject&) {});
    EXPECT_EQ(ObjectPool::GetGameObject("Effects/Missing"), nullptr);

    int logged = 0;
    // The comparison gives 0 or 1, so the sum is the number of captured lines that mention the
    // path.
    for (const auto& line : Engine::Log::Captured())
        logged += line.message.find("Effects/Missing") != std::string::npos;
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(ObjectPool::PoolCount(), 0u);
}

// With no component to receive pool events, the object is returned through its record instead of
// through a behaviour.
TEST_F(PoolTest, TemplateWithoutPoolEventsSpawnsAndReturns) {
    Engine::Templates::Register("Other/Bare", [](Engine::SceneObject&) {});
    Engine::SceneObject* bare = ObjectPool::Spawn("Other/Bare", {1, 1, 1});
    ASSERT_NE(bare, nullptr);
    PoolManagement::SimpleGameObjectPool& pool = *ObjectPool::PoolOf(ObjectPool::GetGameObject("Other/Bare"));
    pool.RecordAt(0)->Despawn(false);
    EXPECT_FALSE(bare->OwnActive());
    EXPECT_EQ(ObjectPool::Spawn("Other/Bare", {}), bare);
    EXPECT_TRUE(bare->OwnActive());
}

TEST_F(PoolTest, PlainReceiverGetsTheRecordItWasSpawnedWith) {
    Engine::Templates::Register("Other/Plain",
                                [](Engine::SceneObject& root) { root.AddComponent<PlainEvents>(); });
    PlainEvents* events = ObjectPool::Spawn<PlainEvents>("Other/Plain", Engine::Vector3{});
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->record);
    events->record->Despawn(false);
    // The before and despawn hooks belong to the poolable behaviour. A despawn started at the
    // record raises only Free on the receiver.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"plain reset", "plain free"}));
    EXPECT_FALSE(events->Owner().OwnActive());
}

// After a's release its record lies at index 1 with the border there too. The spawn finds that
// record's object gone and puts a new clone into the same record's place, so the count stays at 2
// instead of growing to 3.
TEST_F(PoolTest, FreeRecordWhoseObjectWasDestroyedElsewhereIsReplacedNotReactivated) {
    Engine::SceneObject* a = SpawnEffect();
    Engine::SceneObject* b = SpawnEffect();
    Despawn(a);
    Engine::DestroyNow(a);

    Engine::SceneObject* replacement = SpawnEffect({7, 0, 0});

    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, b);
    EXPECT_TRUE(replacement->OwnActive());
    EXPECT_EQ(replacement->GetTransform().Position(), (Engine::Vector3{7, 0, 0}));
    EXPECT_EQ(EffectPool().Count(), 2);
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), 2);
    EXPECT_EQ(EffectPool().RecordAt(1)->gameObject.Get(), replacement);
    EXPECT_EQ(EffectPool().RecordAt(1)->Index, 1);
}

TEST_F(PoolTest, DestroyedObjectInUseIsDespawnedWithoutTouchingIt) {
    SpawnEffect();
    Engine::SceneObject* b = SpawnEffect();
    // The shared pointer is taken before the object is destroyed, because the component that would
    // normally start the despawn goes with it.
    std::shared_ptr<PoolManagement::PooledGameObject> record = EffectPool().RecordAt(1);
    Engine::DestroyNow(b);
    record->Despawn(true);
    EXPECT_EQ(EffectPool().FirstAvailableIndex(), 1);
    EXPECT_NE(SpawnEffect(), nullptr);
}

TEST_F(PoolTest, SwapOutsideTheHeldRecordsIsLoggedAndMovesNothing) {
    SpawnEffect();
    SpawnEffect();
    PoolManagement::SimpleGameObjectPool& pool = EffectPool();
    // Two records in an array of four.
    struct Case {
        int first, second;
    };
    // The limit is the number of records held, not the array's capacity: 2 and 3 are valid slots
    // of the array but hold no record, so they are refused just like -1 and 4.
    for (Case c : {Case{-1, 0}, Case{0, -1}, Case{0, 2}, Case{3, 1}, Case{0, 4}}) {
        Engine::Log::ClearCaptured();
        Engine::SceneObject* atZero = pool.RecordAt(0)->gameObject.Get();
        pool.Swap(c.first, c.second);
        EXPECT_TRUE(Engine::Log::Contains("Invalid swappig index: first: " + std::to_string(c.first) +
                                          " second: " + std::to_string(c.second) + " length: 2"))
            << c.first << "," << c.second;
        EXPECT_EQ(pool.RecordAt(0)->gameObject.Get(), atZero);
        EXPECT_EQ(pool.RecordAt(0)->Index, 0);
        EXPECT_EQ(pool.RecordAt(1)->Index, 1);
    }
    // A valid swap exchanges the records and then renumbers them, so each Index again equals its
    // position.
    pool.Swap(0, 1);
    EXPECT_EQ(pool.RecordAt(0)->Index, 0);
    EXPECT_EQ(pool.RecordAt(1)->Index, 1);
}

TEST_F(PoolTest, SpawnUIKeepsWorldPlacementWhileReparenting) {
    Engine::SceneObject* parent = Engine::SceneObject::Create("Canvas");
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Engine::SceneObject* ui =
        ObjectPool::SpawnUI(Effect(), &parent->GetTransform(), {3, 0, 0}, ObjectPool::baseQuaternion);
    EXPECT_EQ(ui->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(ui->GetTransform().Position(), (Engine::Vector3{3, 0, 0}));
    // Kept world scale means a local scale of one half under the doubled parent.
    EXPECT_EQ(ui->GetTransform().LocalScale(), (Engine::Vector3{0.5f, 0.5f, 0.5f}));

    Despawn(ui);
    // Plain Spawn leaves the local scale as the UI spawn left it, so the half is a leftover here
    // and not computed anew.
    Engine::SceneObject* plain =
        ObjectPool::Spawn(Effect(), &parent->GetTransform(), {3, 0, 0}, ObjectPool::baseQuaternion);
    EXPECT_EQ(plain, ui);
    EXPECT_EQ(plain->GetTransform().LocalScale(), (Engine::Vector3{0.5f, 0.5f, 0.5f}));
}

// The object stays active because there is no record to release; the missing pool is logged
// instead.
TEST_F(PoolTest, DespawnOfAComponentNoPoolSpawnedOnlyRunsTheHooks) {
    Probe* loose = Engine::SceneObject::Create("Loose")->AddComponent<Probe>();
    loose->Despawn(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"before", "despawn"}));
    EXPECT_TRUE(Engine::Log::Contains("no pool spawned"));
    EXPECT_TRUE(loose->Owner().OwnActive());
}

// Were the link to the record copied along, despawning the copy would release the original's
// record.
TEST_F(PoolTest, CloneOfASpawnedObjectBelongsToNoPool) {
    Engine::SceneObject* spawned = SpawnEffect();
    Engine::SceneObject* copy = Engine::Instantiate(*spawned);
    EXPECT_FALSE(copy->GetComponent<Probe>()->PooledObject());
}

// The engine's own activation and deactivation may allocate; the pool must add nothing to it.
TEST_F(PoolTest, SteadySpawnAndDespawnAllocateNothingBeyondActivation) {
    Engine::SceneObject* source = Effect();
    std::vector<Engine::SceneObject*> spawned(16);
    auto cycle = [&] {
        for (auto& object : spawned)
            object = ObjectPool::Spawn(source, nullptr, {1, 2, 3}, ObjectPool::baseQuaternion);
        for (auto* object : spawned)
            object->GetComponent<Probe>()->Despawn(false);
    };
    // A first cycle outside the measurement grows the pool to 16 records, so the measured cycles
    // only reuse them.
    cycle();
    // Each object writes four entries per cycle (reset, before, free, despawn), 16 * 4 * 4 = 256
    // in all. Room for 512 keeps the journal from growing while allocations are counted.
    Journal().reserve(Journal().size() + 16 * 4 * 8);

    std::size_t activation = 0;
    {
        TestSupport::AllocationScope scope;
        // The baseline switches all 16 objects on and then all off, four times, in the same order
        // as the cycles it is compared with.
        for (int i = 0; i < 4; ++i) {
            for (auto* object : spawned)
                object->SetActive(true);
            for (auto* object : spawned)
                object->SetActive(false);
        }
        activation = scope.Count();
    }
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 4; ++i)
        cycle();
    EXPECT_EQ(scope.Count(), activation);
}

} // namespace PoolTests
