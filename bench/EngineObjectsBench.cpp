/*
 * Times the host's frame step over many objects, and the making and destroying of objects in bulk.
 * Each benchmark owns a Host, creates its objects while that host lives and drives them through
 * Step with a fixed frame time. Spinner does a tiny Update, so the figures are mostly the engine's
 * own cost.
 */
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public Engine::Behaviour {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 1.0f; }
};

// A plain component with no per-frame callbacks: the frame must not pay for it.
class Passive : public Engine::Component {};

void BM_FrameWithActiveComponents(benchmark::State& state) {
    Engine::Host host;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Spinner");
        object->AddComponent<Spinner>();
        object->AddComponent<Passive>();
    }
    host.Step(0.015625f); // runs the Start calls
    for (auto _ : state) host.Step(0.015625f);
    // Counting objects and not frames makes the reported rate per object: 10,000 for each Step.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(10000);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    Engine::Host host;
    const int count = static_cast<int>(state.range(0));
    // Sized once before the loop, so the list's own allocation isn't timed.
    std::vector<Engine::SceneObject*> objects(static_cast<std::size_t>(count));
    for (auto _ : state) {
        for (auto& object : objects) {
            object = Engine::SceneObject::Create("Temporary");
            object->AddComponent<Spinner>();
        }
        for (Engine::SceneObject* object : objects) Engine::Destroy(object);
        host.Step(0.015625f); // the deferred destroys run at the end of the frame
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(10000);

} // namespace
