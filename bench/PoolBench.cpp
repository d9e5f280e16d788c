/*
 * Times a frame in which many effects appear and vanish, first through the object pool and then by
 * switching plain objects on and off. Both benchmarks use the same component, the same count and
 * the same frame step, so the gap between their results shows what the pool adds. Setup stays
 * outside the timed loops. The pool case also resets the framework's statics before its host is
 * created and after it is destroyed.
 */
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Adds nothing to its base; it gives the benchmarks a concrete component type to attach and look
// up.
class PooledEffect : public BaseBehaviourPoolable {};

// One frame's worth of pooled effects: spawn them all, return them all, step the frame.
void BM_PoolSpawnDespawnPerFrame(benchmark::State& state) {
    using PoolManagement::ObjectPool;
    FrameworkStatics::ResetForTests();
    {
        // The inner block ends the host's life before the closing reset of the statics.
        Engine::Host host;
        Engine::Templates::Register("Effects/Bench",
                                    [](Engine::SceneObject& root) { root.AddComponent<PooledEffect>(); });
        const int count = static_cast<int>(state.range(0));
        Engine::SceneObject* source = ObjectPool::GetGameObject("Effects/Bench");
        ObjectPool::Precache(source, count);
        std::vector<PooledEffect*> spawned(static_cast<std::size_t>(count));
        for (auto _ : state) {
            for (auto& effect : spawned) {
                effect = ObjectPool::Spawn(source, nullptr, {1.0f, 2.0f, 0.0f}, ObjectPool::baseQuaternion)
                             ->GetComponent<PooledEffect>();
            }
            // Despawning starts only after the last spawn, so the pool must hand out the full
            // count at once instead of reusing one object.
            for (PooledEffect* effect : spawned)
                effect->Despawn(false);
            host.Step(0.015625f);
        }
        // One item is a spawn together with its despawn.
        state.SetItemsProcessed(state.iterations() * count);
    }
    FrameworkStatics::ResetForTests();
}
BENCHMARK(BM_PoolSpawnDespawnPerFrame)->Arg(10000);

// The same objects toggled by hand: the part of the cost that is the engine's activation.
void BM_ActivationTogglePerFrame(benchmark::State& state) {
    Engine::Host host;
    const int count = static_cast<int>(state.range(0));
    std::vector<Engine::SceneObject*> objects(static_cast<std::size_t>(count));
    for (auto& object : objects) {
        object = Engine::SceneObject::Create("Effect");
        object->AddComponent<PooledEffect>();
    }
    for (auto _ : state) {
        for (Engine::SceneObject* object : objects)
            object->SetActive(true);
        // Each pass ends with everything inactive, so the next pass has real switching to do.
        for (Engine::SceneObject* object : objects)
            object->SetActive(false);
        host.Step(0.015625f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ActivationTogglePerFrame)->Arg(10000);

} // namespace
