#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/runtime/callbacks/BaseJob.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace CallbackManagement {

// The static frame-job scheduler: every-frame updates, delays, repeats, progress animations
// and one-shot calls, delivered to a receiver's OnCallback during the pass its runner names.
// Every factory defaults to unscaled time and to a job that a level load cancels; the
// ...Persistent twins make jobs that survive it. Main thread only.
class CallbackManager {
public:
    static constexpr uint8_t RUNNER_TYPE_UPDATE = 0;
    static constexpr uint8_t RUNNER_TYPE_LATE_UPDATE = 1;
    // Jobs of this runner tick at each fixed step but receive the frame times stored by the
    // last update pass, not the fixed step.
    static constexpr uint8_t RUNNER_TYPE_FIXED_UPDATE = 3;

    // Owns every job ever created; the live ones sit at [0, lastActiveIndex) in the order
    // they were handed out, and the list never shrinks.
    class Worker : public BufferedList<BaseJob*>, public IJobFinish {
    public:
        static constexpr int DEFAULT_INDEX = -1;

        Worker() = default;
        ~Worker() override;

        int firstAvailableIndex = DEFAULT_INDEX;
        int lastActiveIndex = 0;
        bool needCheckConsistency = false;
        bool isActive = false;

        // Runner types that may have live jobs: marked as a job is scheduled and recounted by
        // every compaction, so the pass of a runner with no jobs skips the walk.
        void MarkRunner(uint8_t runnerType) { runners[runnerType >> 6] |= uint64_t{1} << (runnerType & 63); }
        bool MayHaveRunner(uint8_t runnerType) const {
            return (runners[runnerType >> 6] >> (runnerType & 63) & 1) != 0;
        }

        // A job reset for a new use, directly behind the live region. Inline: jobs are mostly
        // re-armed from their own final calls, many in one pass.
        BaseJob* GetJob() {
            BaseJob* job;
            if (firstAvailableIndex >= 0 && firstAvailableIndex < Length) {
                // Free jobs were last touched when they ended, long ago; jobs are usually
                // taken in runs, so the next ones are fetched now.
                if (firstAvailableIndex + kFreePrefetchDistance < Length)
                    __builtin_prefetch(Buffer[firstAvailableIndex + kFreePrefetchDistance], 1);
                job = Buffer[firstAvailableIndex];
                ++firstAvailableIndex;
            } else {
                job = AddNewJob();
                firstAvailableIndex = DEFAULT_INDEX;
            }
            ++lastActiveIndex;
            job->Reset();
            isActive = true;
            return job;
        }
        // Ticks the live, unpaused jobs of this runner in order, then compacts. Jobs handed
        // out during the pass land behind the live region and tick in it when they match.
        void Invoke(uint8_t runnerType);
        // Stable partition of the live jobs to the front; only after some job ended.
        void Sort();
        // Cancels every live job that is not persistent, without calls.
        void CancelAll();
        void OnJobFinish() override { needCheckConsistency = true; }

    private:
        // Jobs are made in blocks, so the passes walk memory that lies together instead of
        // one heap allocation per job.
        static constexpr int kJobsPerBlock = 256;
        static constexpr int kFreePrefetchDistance = 8;
        BaseJob* NewJob();
        // A new job appended to the list.
        BaseJob* AddNewJob();

        std::array<uint64_t, 4> runners{};
        std::vector<std::unique_ptr<std::byte[]>> blocks;
        int usedInBlock = kJobsPerBlock;
    };

    // ---- factories: (receiver, methodID, [endMethodID], [delay], unscaled, persistent, runner)

    static JobCancellationToken OnUpdate(ICallbackReceiver* callbackHandler, int methodID, bool unscaled = true,
                                         bool persistent = false, uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken OnUpdatePersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                   bool unscaled = true, uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken OnLateUpdate(ICallbackReceiver* callbackHandler, int methodID, bool unscaled = true,
                                             bool persistent = false, uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
    static JobCancellationToken OnLateUpdatePersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                       bool unscaled = true,
                                                       uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
    static JobCancellationToken OnFixedUpdate(ICallbackReceiver* callbackHandler, int methodID, bool unscaled = true,
                                              bool persistent = false, uint8_t runnerType = RUNNER_TYPE_FIXED_UPDATE);
    static JobCancellationToken OnFixedUpdatePersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                        bool unscaled = true,
                                                        uint8_t runnerType = RUNNER_TYPE_FIXED_UPDATE);
    static JobCancellationToken CallOnce(ICallbackReceiver* callbackHandler, int methodID, bool unscaled = true,
                                         bool persistent = false, uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
    static JobCancellationToken CallOncePersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                   bool unscaled = true, uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
    static JobCancellationToken CallNextFrame(ICallbackReceiver* callbackHandler, int methodID, bool unscaled = true,
                                              bool persistent = false, uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken CallNextFramePersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                        bool unscaled = true, uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken DelayedCallback(ICallbackReceiver* callbackHandler, int methodID, float delay,
                                                bool unscaled = true, bool persistent = false,
                                                uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken DelayedCallbackPersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                          float delay, bool unscaled = true,
                                                          uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken RepeatCallback(ICallbackReceiver* callbackHandler, int methodID, float delay,
                                               bool unscaled = true, bool persistent = false,
                                               uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken RepeatCallbackPersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                         float delay, bool unscaled = true,
                                                         uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallback(ICallbackReceiver* callbackHandler, int methodID, float delay,
                                                 bool unscaled = true, bool persistent = false,
                                                 uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallbackPersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                           float delay, bool unscaled = true,
                                                           uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallback(ICallbackReceiver* callbackHandler, int methodID, int endMethodID,
                                                 float delay, bool unscaled = true, bool persistent = false,
                                                 uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallbackPersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                           int endMethodID, float delay, bool unscaled = true,
                                                           uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallbackInverse(ICallbackReceiver* callbackHandler, int methodID, float delay,
                                                        bool unscaled = true, bool persistent = false,
                                                        uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallbackInversePersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                                  float delay, bool unscaled = true,
                                                                  uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallbackInverse(ICallbackReceiver* callbackHandler, int methodID,
                                                        int endMethodID, float delay, bool unscaled = true,
                                                        bool persistent = false,
                                                        uint8_t runnerType = RUNNER_TYPE_UPDATE);
    static JobCancellationToken PeriodicCallbackInversePersistent(ICallbackReceiver* callbackHandler, int methodID,
                                                                  int endMethodID, float delay, bool unscaled = true,
                                                                  uint8_t runnerType = RUNNER_TYPE_UPDATE);

    // ---- passes

    // Stores the engine's scaled and unscaled frame time, then runs the update runner.
    static void Update();
    static void LateUpdate();
    // The fixed-update runner, with the frame times of the last update pass.
    static void FixedUpdate();
    // Level-load cancellation: every live job that is not persistent goes, without calls.
    // Subscribed to GameManager's level-load-started event at the scheduler's first use.
    static void CancelJobs();

    static Worker& BaseWorker();
    // 0 before the first update pass.
    static float deltaTime();
    static float unscaledDeltaTime();
    // The engine's frame count (0 without a host).
    static int CurrentFrame();

private:
    static JobCancellationToken Schedule(ICallbackReceiver* callbackHandler, int methodID, uint8_t workerType,
                                         bool unscaled, bool persistent, uint8_t runnerType);
    static JobCancellationToken ScheduleTimed(ICallbackReceiver* callbackHandler, int methodID, uint8_t workerType,
                                              float delay, bool unscaled, bool persistent, uint8_t runnerType);
    static void EnsureStarted();
};

} // namespace CallbackManagement
