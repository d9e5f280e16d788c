#pragma once

#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"

#include <cstdint>

namespace CallbackManagement {

class CallbackManager;

// One pooled unit of scheduled work. Jobs are never freed: a finished job goes back to its
// worker's pool and is handed out again, and `Version` moves so every token of an earlier use
// stops working.
class BaseJob {
public:
    static constexpr uint8_t WORKER_TYPE_UPDATE = 0;
    static constexpr uint8_t WORKER_TYPE_DELAYED_CALL = 1;
    static constexpr uint8_t WORKER_TYPE_REPEAT_CALL = 2;
    static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL = 3;
    static constexpr uint8_t WORKER_TYPE_ONCE_CALL = 4;
    static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK = 5;
    static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL_INVERSE = 6;
    static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE = 7;
    static constexpr uint8_t WORKER_TYPE_NEXT_FRAME_CALL = 8;

    explicit BaseJob(IJobFinish* owner) : worker(owner) {}
    BaseJob(const BaseJob&) = delete;
    BaseJob& operator=(const BaseJob&) = delete;

    int32_t Version = 0;
    int32_t Frame = 0;
    IJobFinish* worker = nullptr;
    ReceiverRef CallbackHandler;
    int32_t MethodID = 0;
    int32_t EndMethodID = 0;
    float Delay = 0.0f;
    // Time accumulated (delayed, repeating, forward periodic) or remaining (inverse periodic).
    float CurrentDelay = 0.0f;
    uint8_t WorkerType = WORKER_TYPE_UPDATE;
    uint8_t RunnerType = 0;
    bool IsUnscaled = false;
    bool IsActive = false;
    bool IsPaused = false;
    bool IsPersistent = false;

    // One tick with the frame times of the scheduler's last update pass.
    void MoveNext();
    void MoveNext(float delta, float unscaledDelta) { Tick(IsUnscaled ? unscaledDelta : delta); }
    // Delivers the job's final calls now and ends it; every-tick and repeating jobs are left
    // running.
    void ForceFinish();
    // Swaps a forward periodic kind with its inverse, keeping CurrentDelay.
    void Reverse();
    // Ends the job without a call.
    void Cancel();
    // The state of a job just taken from the pool.
    void Reset() {
        ++Version;
        IsActive = true;
        IsPaused = false;
        CurrentDelay = 0.0f;
    }
    void SetFinishedState() { ++Version; }

private:
    friend class CallbackManager; // its passes tick jobs with the time already chosen

    // One tick on the time `dt`. Inline: the scheduler's passes run it for every live job. The
    // common kinds tick here; endings and the rarer kinds go out of line.
    void Tick(float dt) {
        // A receiver destroyed while its job was live: the job goes without a call.
        ICallbackReceiver* receiver = CallbackHandler.Get();
        if (receiver == nullptr) {
            Cancel();
            return;
        }
        switch (WorkerType) {
        case WORKER_TYPE_UPDATE:
            receiver->OnCallback(MethodID, dt);
            return;
        case WORKER_TYPE_DELAYED_CALL:
            CurrentDelay += dt;
            if (CurrentDelay > Delay) End(MethodID, 0.0f);
            return;
        case WORKER_TYPE_REPEAT_CALL:
            CurrentDelay += dt;
            if (CurrentDelay > Delay) {
                const int32_t version = Version;
                receiver->OnCallback(MethodID, 0.0f);
                // The excess is dropped; a callback that cancelled or reused this job owns it now.
                if (Version == version) CurrentDelay = 0.0f;
            }
            return;
        case WORKER_TYPE_PERIODIC_CALL:
            CurrentDelay += dt;
            if (CurrentDelay < Delay) {
                receiver->OnCallback(MethodID, CurrentDelay / Delay);
            } else {
                End(MethodID, 1.0f);
            }
            return;
        default:
            MoveNextOther(receiver, dt);
            return;
        }
    }
    // The kinds MoveNext leaves out of line.
    void MoveNextOther(ICallbackReceiver* receiver, float dt);
    // Version moves first, so the job's tokens report not running inside the final calls.
    void End(int methodID, float time);
    void End(int methodID, float time, int endMethodID);
    void Finish(int32_t versionInFinalCalls);
};

} // namespace CallbackManagement
