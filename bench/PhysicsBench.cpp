#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/Shapes2D.h"
#include "ExternalShared/collections/geometry/RaycastHelpers.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A host with a fresh physics world, torn down in the right order.
struct PhysicsBenchScene {
    PhysicsBenchScene() {
        Engine::Log::SetStandardOutput(false);
        host = std::make_unique<Engine::Host>();
    }
    ~PhysicsBenchScene() { host.reset(); }

    static Engine::SceneObject* Place(float x, float y) {
        Engine::SceneObject* object = Engine::SceneObject::Create("item");
        object->GetTransform().SetPosition({x, y, 0.0f});
        return object;
    }

    // 1,000 standing unit boxes in a 40 x 25 grid, two units apart.
    static void Field() {
        for (int i = 0; i < 1000; ++i)
            Place(static_cast<float>(i % 40) * 2.0f, static_cast<float>(i / 40) * 2.0f)
                ->AddComponent<Engine::BoxShape2D>();
    }

    std::unique_ptr<Engine::Host> host;
};

// One probe across the field, nearest hit only.
void BM_RaycastThousandColliders(benchmark::State& state) {
    PhysicsBenchScene scene;
    PhysicsBenchScene::Field();
    float y = 0.0f;
    for (auto _ : state) {
        y = y > 48.0f ? 0.25f : y + 0.5f;
        benchmark::DoNotOptimize(Engine::PhysicsWorld2D::Raycast({-5.0f, y}, {1.0f, 0.0f}, 100.0f));
    }
}
BENCHMARK(BM_RaycastThousandColliders);

// Every hit along a row of the same field, sorted.
void BM_RaycastAllThousandColliders(benchmark::State& state) {
    PhysicsBenchScene scene;
    PhysicsBenchScene::Field();
    std::vector<Engine::RayHit2D> hits;
    for (auto _ : state) {
        Engine::PhysicsWorld2D::RaycastAll({-5.0f, 10.0f}, {1.0f, 0.0f}, 100.0f, -1, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAllThousandColliders);

// The priority probe of the ray-cast helper over the same field.
void BM_RaycastPriorityThousandColliders(benchmark::State& state) {
    PhysicsBenchScene scene;
    PhysicsBenchScene::Field();
    for (auto _ : state)
        benchmark::DoNotOptimize(Raycast2DHelper::RaycastPriority({41.0f, 25.0f, 0.0f}, 10.0f, -1, false));
}
BENCHMARK(BM_RaycastPriorityThousandColliders);

// One fixed step of 200 falling crates over a floor, settling as the run goes on.
void BM_WorldStepTwoHundredBodies(benchmark::State& state) {
    PhysicsBenchScene scene;
    PhysicsBenchScene::Place(0.0f, -1.0f)->AddComponent<Engine::BoxShape2D>()->SetSize({200.0f, 1.0f});
    for (int i = 0; i < 200; ++i) {
        Engine::SceneObject* crate = PhysicsBenchScene::Place(static_cast<float>(i % 50) * 1.5f - 37.0f,
                                                              static_cast<float>(i / 50) * 1.5f + 1.0f);
        crate->AddComponent<Engine::Body2D>();
        crate->AddComponent<Engine::BoxShape2D>();
    }
    for (auto _ : state) {
        Engine::PhysicsWorld2D::Step(0.02f);
        Engine::PhysicsWorld2D::DeliverCallbacks();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_WorldStepTwoHundredBodies);

// An idle frame: a host with nothing in its scene, physics world empty.
void BM_IdleHostFrame(benchmark::State& state) {
    PhysicsBenchScene scene;
    for (auto _ : state)
        scene.host->Step(1.0f / 60.0f);
}
BENCHMARK(BM_IdleHostFrame);

// The fixed step of an empty world.
void BM_WorldStepEmpty(benchmark::State& state) {
    PhysicsBenchScene scene;
    for (auto _ : state) {
        Engine::PhysicsWorld2D::Step(0.02f);
        Engine::PhysicsWorld2D::DeliverCallbacks();
    }
}
BENCHMARK(BM_WorldStepEmpty);

} // namespace
