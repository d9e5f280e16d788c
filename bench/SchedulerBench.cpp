#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace CallbackManagement;

constexpr int kJobs = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Counts calls per method and re-arms its periodic and delayed jobs when they end, so the job
// count stays at 10,000 frame after frame. The plain loop's receiver counts under the same
// ids; its negative ids only keep it from re-arming.
//
// Not inlined: the scheduler reaches a receiver through its interface from another file, as a
// game's receivers are, so the plain loop must not get the receiver's body folded into its
// lambdas (the compiler would otherwise devirtualise and inline it there, and only there).
class Receiver : public ICallbackReceiver {
public:
    [[gnu::noinline]] void OnCallback(int methodID, float time) override {
        ++calls;
        ++byMethod[methodID < 0 ? -methodID : methodID];
        sum += time;
        if (methodID == 3 && time == 1.0f) CallbackManager::PeriodicCallback(this, 3, 0.5f);
        if (methodID == 1) CallbackManager::DelayedCallback(this, 1, 0.25f);
    }
    long calls = 0;
    long byMethod[4] = {0, 0, 0, 0};
    float sum = 0.0f;
};

// The scheduler with every tick, repeating, periodic and delayed jobs in equal parts.
struct SchedulerSetup {
    std::unique_ptr<Engine::Host> host;
    Receiver receiver;

    SchedulerSetup() {
        Engine::Log::SetStandardOutput(false);
        host = std::make_unique<Engine::Host>();
        for (int i = 0; i < kJobs / 4; ++i) {
            CallbackManager::OnUpdate(&receiver, 0);
            CallbackManager::RepeatCallback(&receiver, 2, 0.1f);
            CallbackManager::PeriodicCallback(&receiver, 3, 0.5f);
            CallbackManager::DelayedCallback(&receiver, 1, 0.25f);
        }
        host->Step(kFrame); // the passes now read this frame's times
    }
    void Frame() {
        CallbackManager::Update();
        CallbackManager::LateUpdate();
    }
};

// The same calls and timing arithmetic as a plain loop over std::functions. A job the
// scheduler re-arms from its final call ticks again in the same pass, so an ended timer here
// starts over with this frame's time already counted.
struct PlainSetup {
    struct Timer {
        float current = 0.0f;
        float delay = 0.0f;
    };
    Receiver receiver;
    std::vector<Timer> timers;
    std::vector<std::function<void(float)>> work;

    PlainSetup() : timers(kJobs) {
        ICallbackReceiver* target = &receiver;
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
                    periodic->current = dt;
                    target->OnCallback(-3, periodic->current / periodic->delay);
                }
            });
            Timer* delayed = &timers[work.size()];
            delayed->delay = 0.25f;
            work.emplace_back([target, delayed](float dt) {
                delayed->current += dt;
                if (delayed->current > delayed->delay) {
                    target->OnCallback(-1, 0.0f);
                    delayed->current = dt;
                }
            });
        }
    }
    void Frame() {
        for (const auto& call : work) call(kFrame);
    }
};

// Both sides must make the same calls frame after frame, or the comparison means nothing.
void CheckSameCalls() {
    static const bool checked = [] {
        auto scheduler = std::make_unique<SchedulerSetup>();
        auto plain = std::make_unique<PlainSetup>();
        plain->Frame(); // the scheduler's set-up step ran its passes once
        for (int frame = 0; frame < 240; ++frame) {
            scheduler->Frame();
            plain->Frame();
        }
        for (int id = 0; id < 4; ++id) {
            if (scheduler->receiver.byMethod[id] != plain->receiver.byMethod[id]) {
                std::fprintf(stderr, "scheduler and plain loop differ in calls of method %d: %ld / %ld\n", id,
                             scheduler->receiver.byMethod[id], plain->receiver.byMethod[id]);
                std::abort();
            }
        }
        return true;
    }();
    benchmark::DoNotOptimize(checked);
}

// One update and one late pass over 10,000 live jobs.
void BM_SchedulerFrameTenThousandJobs(benchmark::State& state) {
    CheckSameCalls();
    SchedulerSetup setup;
    for (auto _ : state) setup.Frame();
    benchmark::DoNotOptimize(setup.receiver.calls);
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_SchedulerFrameTenThousandJobs);

void BM_PlainFunctionLoopTenThousandCalls(benchmark::State& state) {
    CheckSameCalls();
    PlainSetup setup;
    for (auto _ : state) setup.Frame();
    benchmark::DoNotOptimize(setup.receiver.calls);
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_PlainFunctionLoopTenThousandCalls);

} // namespace
