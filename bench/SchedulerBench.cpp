#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace CallbackManagement;

constexpr int kJobs = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Counts calls and re-arms its periodic and delayed jobs when they end, so the job count
// stays at 10,000 frame after frame.
class Receiver : public ICallbackReceiver {
public:
    void OnCallback(int methodID, float time) override {
        ++calls;
        sum += time;
        if (methodID == 3 && time == 1.0f) CallbackManager::PeriodicCallback(this, 3, 0.5f);
        if (methodID == 1) CallbackManager::DelayedCallback(this, 1, 0.25f);
    }
    long calls = 0;
    float sum = 0.0f;
};

// One update and one late pass over 10,000 live jobs: every tick, repeating, periodic and
// delayed jobs in equal parts.
void BM_SchedulerFrameTenThousandJobs(benchmark::State& state) {
    Engine::Log::SetStandardOutput(false);
    CallbackManager::ResetForTests();
    auto host = std::make_unique<Engine::Host>();
    Receiver receiver;
    for (int i = 0; i < kJobs / 4; ++i) {
        CallbackManager::OnUpdate(&receiver, 0);
        CallbackManager::RepeatCallback(&receiver, 2, 0.1f);
        CallbackManager::PeriodicCallback(&receiver, 3, 0.5f);
        CallbackManager::DelayedCallback(&receiver, 1, 0.25f);
    }
    host->Step(kFrame); // the passes now read this frame's times
    for (auto _ : state) {
        CallbackManager::Update();
        CallbackManager::LateUpdate();
    }
    benchmark::DoNotOptimize(receiver.calls);
    state.SetItemsProcessed(state.iterations() * kJobs);
    CallbackManager::ResetForTests();
}
BENCHMARK(BM_SchedulerFrameTenThousandJobs);

// The same calls and timing arithmetic as a plain loop over std::functions.
void BM_PlainFunctionLoopTenThousandCalls(benchmark::State& state) {
    Receiver receiver;
    ICallbackReceiver* target = &receiver;
    struct Timer {
        float current = 0.0f;
        float delay = 0.0f;
    };
    std::vector<Timer> timers(kJobs);
    std::vector<std::function<void(float)>> work;
    work.reserve(kJobs);
    for (int i = 0; i < kJobs / 4; ++i) {
        work.emplace_back([target](float dt) { target->OnCallback(0, dt); });
        Timer* repeat = &timers[work.size()];
        repeat->delay = 0.1f;
        work.emplace_back([target, repeat](float dt) {
            repeat->current += dt;
            if (repeat->current > repeat->delay) {
                target->OnCallback(-2, 0.0f);
                repeat->current = 0.0f;
            }
        });
        Timer* periodic = &timers[work.size()];
        periodic->delay = 0.5f;
        work.emplace_back([target, periodic](float dt) {
            periodic->current += dt;
            if (periodic->current < periodic->delay) {
                target->OnCallback(-3, periodic->current / periodic->delay);
            } else {
                target->OnCallback(-3, 1.0f);
                periodic->current = 0.0f;
            }
        });
        Timer* delayed = &timers[work.size()];
        delayed->delay = 0.25f;
        work.emplace_back([target, delayed](float dt) {
            delayed->current += dt;
            if (delayed->current > delayed->delay) {
                target->OnCallback(-1, 0.0f);
                delayed->current = 0.0f;
            }
        });
    }
    for (auto _ : state) {
        for (const auto& call : work) call(kFrame);
    }
    benchmark::DoNotOptimize(receiver.calls);
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_PlainFunctionLoopTenThousandCalls);

} // namespace
