/*
 * Checks the pool that is set up through its own fields, a reference object and a precache size,
 * instead of being found by template path. Precache fills it with inactive clones, the first Get
 * or Spawn links the records to pool and component, and despawning moves them back behind the
 * border. The fixture sets the reference object and a size of 3 before each test, and tests that
 * need other values change them before calling Precache.
 */
#include "PoolFixture.h"

#include "ExternalShared/runtime/pools/management/SerializableGameObjectPool.h"

namespace PoolTests {

class SerializablePoolTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        pool.ReferenceObject = Effect();
        pool.PrecacheSize = 3;
    }

    PoolManagement::SerializeableGameObjectPool pool;
};

TEST_F(SerializablePoolTest, PrecacheMakesFreeDeactivatedClonesUnderTheParent) {
    Engine::SceneObject* holder = Engine::SceneObject::Create("Holder");
    holder->GetTransform().SetPosition({5, 0, 0});
    int seen = 0;
    pool.Precache(&holder->GetTransform(), [&](PoolManagement::SerializablePooledGameObject& record) {
        // The callback sees the records in index order, once each.
        EXPECT_EQ(record.Index, seen++);
    });
    EXPECT_EQ(seen, 3);
    ASSERT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.FirstAvailableIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        const auto& record = pool.RecordAt(i);
        EXPECT_FALSE(record->IsInUse());
        EXPECT_FALSE(record->gameObject->OwnActive());
        // These clones carry the engine's clone suffix, unlike those of ObjectPool, which take the
        // template's name unchanged.
        EXPECT_EQ(record->gameObject->Name(), std::string("Death_Effect_Standard") + Engine::kCloneSuffix);
        EXPECT_EQ(record->transform->Parent(), &holder->GetTransform());
        // The holder stands at x = 5, yet the clones report the world origin: parenting does not
        // carry them along.
        EXPECT_EQ(record->transform->Position(), (Engine::Vector3{0, 0, 0}));
        EXPECT_EQ(record->PoolInterfaceObject.Get(), record->gameObject->GetComponent<Probe>());
    }
    // Trimmed to its size: a fourth record needs a new array.
    EXPECT_THROW(pool.RecordAt(3), std::exception);
}

TEST_F(SerializablePoolTest, PrecacheAgainDestroysTheOldObjects) {
    pool.Precache();
    // The reference turns null when its object is destroyed, which is how the test tells
    // destruction from merely being dropped by the pool.
    Engine::Ref<Engine::SceneObject> old = pool.RecordAt(0)->gameObject;
    pool.PrecacheSize = 1;
    pool.Precache();
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(SerializablePoolTest, FirstGetRelinksRecordsThenSpawnPlacesAndAnnounces) {
    pool.Precache();
    // As after the pool was loaded: the links are rebuilt from the stored references.
    for (int i = 0; i < pool.Count(); ++i) {
        // Both links are cleared by hand. The spawn below has to restore them, or the component's
        // Despawn could not find its way back to the pool.
        pool.RecordAt(i)->SortInterface = nullptr;
        pool.RecordAt(i)->PoolInterface.Reset();
    }
    EXPECT_FALSE(pool.IsInitialized());

    auto record = pool.Spawn({1, 2, 3}, Engine::Quaternion{0.0f, 0.0f, 0.0f, 1.0f});

    EXPECT_TRUE(pool.IsInitialized());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Index, 0);
    EXPECT_TRUE(record->gameObject->OwnActive());
    EXPECT_EQ(record->transform->Position(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(Count("reset"), 1);
    EXPECT_EQ(record->gameObject->GetComponent<Probe>()->PooledObject(), record);

    // Releasing through the component works only if the relinking succeeded; the border returning
    // from 1 to 0 confirms it.
    record->gameObject->GetComponent<Probe>()->Despawn(false);
    EXPECT_EQ(Count("free"), 1);
    EXPECT_EQ(pool.FirstAvailableIndex(), 0);
}

TEST_F(SerializablePoolTest, GetBeyondThePrecacheClonesTheReferenceObject) {
    pool.PrecacheSize = 1;
    pool.Precache();
    auto first = pool.Get();
    // The single precached record is taken, so this call adds a clone at index 1. Nothing is free
    // afterwards, hence -1.
    auto second = pool.Get();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->gameObject.Get(), second->gameObject.Get());
    EXPECT_EQ(second->Index, 1);
    EXPECT_EQ(pool.FirstAvailableIndex(), -1);
}

TEST_F(SerializablePoolTest, DespawnAllSkipsObjectsInactiveInTheHierarchyForceDespawnAllDoesNot) {
    pool.Precache();
    for (int i = 0; i < 3; ++i)
        pool.Spawn({});
    Engine::SceneObject* hidden = pool.RecordAt(1)->gameObject.Get();
    // Deactivated directly and not through the pool, so its record still counts as in use.
    hidden->SetActive(false);

    pool.DespawnAll(true);
    // Two records were released and the skipped one was moved to index 0, which puts the border at
    // 1.
    EXPECT_EQ(pool.FirstAvailableIndex(), 1);
    EXPECT_TRUE(pool.RecordAt(0)->IsInUse());
    EXPECT_EQ(pool.RecordAt(0)->gameObject.Get(), hidden);

    pool.ForceDespawnAll(true);
    EXPECT_EQ(pool.FirstAvailableIndex(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pool.RecordAt(i)->IsInUse());
    // Two from the first call and one from the forced call: records that are already free are not
    // freed again.
    EXPECT_EQ(Count("free"), 3);
}

TEST_F(SerializablePoolTest, RecordWithScriptTakesTheFirstComponentAndFinalizeClearsIt) {
    Engine::SceneObject* object = Engine::Instantiate(*Effect());
    // The index is taken as given, even though the pool holds no records here.
    PoolManagement::SerializablePooledGameObjectWithScript<Probe> record(*object, &pool, 4);
    EXPECT_EQ(record.Index, 4);
    EXPECT_EQ(record.Script.Get(), object->GetComponent<Probe>());
    EXPECT_EQ(record.transform.Get(), &object->GetTransform());
    record.FinalizeObject();
    EXPECT_EQ(record.Script.Get(), nullptr);
    EXPECT_EQ(record.gameObject.Get(), nullptr);
    EXPECT_EQ(record.SortInterface, nullptr);
}

TEST_F(SerializablePoolTest, WithoutAReferenceObjectNothingIsMade) {
    pool.ReferenceObject = nullptr;
    pool.Precache();
    EXPECT_EQ(pool.Count(), 0);
    // Without anything to clone, Get answers with an empty pointer, so callers must check it.
    EXPECT_FALSE(pool.Get());
    EXPECT_TRUE(Engine::Log::Contains("without a reference object"));
}

} // namespace PoolTests
