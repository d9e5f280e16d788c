/*
 * Gives the pool tests their shared ground: a template registered for each test, shortcuts to
 * spawn and release it, and components that log the events they receive. A test spawns through the
 * fixture, the pool calls the component's hooks, and the test compares the journal with the
 * expected order.
 */
#pragma once

// Pool tests: a fresh runtime, and pooled test components that write their events into one
// journal shared by the test.

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/runtime/pools/management/AnimationPoolBehaviour.h"
#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"

#include <string>
#include <vector>

namespace PoolTests {

// The function-local static is one vector for the whole program and outlives each test, so SetUp
// has to empty it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Compares whole entries, so counting "free" leaves out "plain free".
inline int Count(const std::string& entry) {
    int n = 0;
    for (const std::string& line : Journal())
        n += line == entry ? 1 : 0;
    return n;
}

// A pooled component that records its hooks.
class Probe : public BaseBehaviourPoolable {
public:
    void Reset() override { Journal().push_back("reset"); }
    // Passes on to the base after logging, so that overriding the hook does not cut off the base's
    // own work.
    void Free() override {
        Journal().push_back("free");
        BaseBehaviourPoolable::Free();
    }
    void OnBeforeDespawn() override { Journal().push_back("before"); }
    void OnDespawn(bool safe) override { Journal().push_back(safe ? "despawn safe" : "despawn"); }
};

// A receiver that is not a poolable behaviour.
class PlainEvents : public Engine::Behaviour, public IPoolEvents {
public:
    void Reset(const std::shared_ptr<PoolManagement::PooledObjectBase>& po) override {
        // Kept so that a test can despawn through the record, as this class has no Despawn of its
        // own.
        record = po;
        Journal().push_back("plain reset");
    }
    void Free() override { Journal().push_back("plain free"); }
    std::shared_ptr<PoolManagement::PooledObjectBase> record;
};

class PoolTest : public RuntimeTests::FreshRuntimeTest {
protected:
    static constexpr const char* kEffect = "Effects/Death_Effect_Standard";

    void SetUp() override {
        FreshRuntimeTest::SetUp();
        Journal().clear();
        Engine::Templates::Register(kEffect, [](Engine::SceneObject& root) { root.AddComponent<Probe>(); });
    }

    static Engine::SceneObject* Effect() { return PoolManagement::ObjectPool::GetGameObject(kEffect); }
    // Dereferences the lookup unchecked, so call it after a Spawn or Precache; fetching the
    // template alone creates no pool.
    static PoolManagement::SimpleGameObjectPool& EffectPool() {
        return *PoolManagement::ObjectPool::PoolOf(Effect());
    }
    static Engine::SceneObject* SpawnEffect(Engine::Vector3 position = {}) {
        return PoolManagement::ObjectPool::Spawn(kEffect, position);
    }
    // The object must carry a Probe, as the component is used without a null check.
    static void Despawn(Engine::SceneObject* object, bool safe = false) {
        object->GetComponent<Probe>()->Despawn(safe);
    }
};

} // namespace PoolTests
