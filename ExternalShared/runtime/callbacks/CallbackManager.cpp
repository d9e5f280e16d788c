/*
 * Runs the frame-job scheduler: factory calls turn into pooled jobs, and each pass ticks the live
 * jobs of one runner type. A factory goes through Schedule, which takes a job from the worker,
 * fills in its fields and returns a token carrying the job's current version. Update stores the
 * frame times before it walks the jobs, and the late and fixed passes reuse those stored times.
 * Ended jobs stay in place until Sort moves the live ones to the front, so a pass can run
 * callbacks that end or add jobs while it walks the list. The worker, the frame times and the
 * started flag live together in one SchedulerState.
 */
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include "Engine/loop/Host.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManagerBehaviour.h"
#include "ExternalShared/runtime/routines/GameManager.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace CallbackManagement {

namespace {

// How many list entries ahead the walks fetch: while job 0 is handled, job 16 is already being
// loaded.
constexpr int kPrefetchDistance = 16;

// RunnerType, IsUnscaled, IsActive and IsPaused lie side by side, so the pass tests a job with
// one load: the runner matches, the job is live and it is not paused (IsUnscaled is masked).
static_assert(offsetof(BaseJob, IsUnscaled) == offsetof(BaseJob, RunnerType) + 1 &&
              offsetof(BaseJob, IsActive) == offsetof(BaseJob, RunnerType) + 2 &&
              offsetof(BaseJob, IsPaused) == offsetof(BaseJob, RunnerType) + 3);

// Clears only the IsUnscaled byte, which is the second of the four in memory on either byte order.
// The other three bytes must match exactly.
constexpr uint32_t kTickMask = std::endian::native == std::endian::little ? 0xFFFF00FFu : 0xFF00FFFFu;

// The value a job's four bytes must have after masking: the runner type, IsActive as 1 and
// IsPaused as 0. On a little-endian machine runner 3 gives 0x00010003.
constexpr uint32_t TickWord(uint8_t runnerType) {
    return std::endian::native == std::endian::little ? (uint32_t{runnerType} | 0x00010000u)
                                                      : ((uint32_t{runnerType} << 24) | 0x00000100u);
}

bool TicksIn(const BaseJob* job, uint32_t want) {
    uint32_t word;
    // Copied with memcpy because the four separate byte fields may not be read through a uint32_t
    // pointer, and their offset need not be aligned for one.
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(job) + offsetof(BaseJob, RunnerType), sizeof word);
    return (word & kTickMask) == want;
}

// Workers of ended games: their jobs must outlive every token, which may sit in any static
// (so this is never released either).
std::vector<std::unique_ptr<CallbackManager::Worker>>& Retired() {
    static auto* retired = new std::vector<std::unique_ptr<CallbackManager::Worker>>();
    return *retired;
}

// The scheduler's whole mutable state. It can't be copied, since its destructor hands the worker
// over to the retired list.
struct SchedulerState {
    SchedulerState() = default;
    SchedulerState(const SchedulerState&) = delete;
    SchedulerState& operator=(const SchedulerState&) = delete;
    // Old tokens must see a version change, and the jobs stay allocated.
    ~SchedulerState() {
        // Persistent jobs are cancelled here too, unlike in CancelAll.
        for (int i = 0; i < worker->Length; ++i) {
            BaseJob* job = worker->Buffer[i];
            if (job->IsActive) job->Cancel();
        }
        // Only the owning pointer moves. The Worker stays at its address, so the `worker` pointer
        // inside each job remains valid.
        Retired().push_back(std::move(worker));
    }

    std::unique_ptr<CallbackManager::Worker> worker = std::make_unique<CallbackManager::Worker>();
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    bool started = false;
};

SchedulerState& State() { return FrameworkStatics::StateOf<CallbackManager, SchedulerState>(); }

} // namespace

// ---- Worker

CallbackManager::Worker::~Worker() {
    // The jobs were built by placement new in raw byte blocks, which don't run destructors when
    // they are released, so each one is destroyed by hand. The blocks themselves go afterwards, as
    // members.
    for (int i = 0; i < Length; ++i) Buffer[i]->~BaseJob();
}

// Builds a job in the current block and starts a new block when that one is full. `usedInBlock`
// begins at kJobsPerBlock, so the first call allocates, and so does the 257th. Growing `blocks`
// moves only the pointers to the blocks, so job addresses never change.
BaseJob* CallbackManager::Worker::NewJob() {
    if (usedInBlock == kJobsPerBlock) {
        blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(sizeof(BaseJob) * kJobsPerBlock));
        usedInBlock = 0;
    }
    void* slot = blocks.back().get() + sizeof(BaseJob) * static_cast<std::size_t>(usedInBlock++);
    return ::new (slot) BaseJob(this);
}

// GetJob calls this only when no free job is left in the list, so the appended job lands directly
// behind the live region.
BaseJob* CallbackManager::Worker::AddNewJob() {
    BaseJob* job = NewJob();
    Add(job);
    return job;
}

void CallbackManager::Worker::Invoke(uint8_t runnerType) {
    if (!isActive) return;
    if (MayHaveRunner(runnerType)) {
        // Indexed by IsUnscaled.
        const float times[2] = {CallbackManager::deltaTime(), CallbackManager::unscaledDeltaTime()};
        const uint32_t want = TickWord(runnerType);
        // lastActiveIndex and Buffer are read afresh: callbacks may hand out, end and compact.
        for (int i = 0; i < lastActiveIndex; ++i) {
            BaseJob* const* jobs = Buffer.Data();
            // Compaction and reuse leave the jobs scattered in memory; fetching a few ahead
            // hides the misses of the walk.
            if (i + kPrefetchDistance < lastActiveIndex) __builtin_prefetch(jobs[i + kPrefetchDistance]);
            BaseJob* job = jobs[i];
            // A job that was cancelled earlier in this pass is still in the list but fails the
            // test. A paused job fails it as well, yet keeps its place, because Sort looks only at
            // IsActive.
            if (TicksIn(job, want)) job->Tick(times[job->IsUnscaled]);
        }
    }
    // Runs even when this runner had no jobs, so jobs cancelled between passes are also compacted.
    Sort();
}

void CallbackManager::Worker::Sort() {
    if (!needCheckConsistency) return;
    // Cleared together with the runner marks, which are then rebuilt from the live jobs found
    // below. A runner whose last job ended loses its mark, and its passes skip the walk again.
    needCheckConsistency = false;
    runners = {};
    if (Length == 0) {
        firstAvailableIndex = DEFAULT_INDEX;
        isActive = false;
        return;
    }
    if (Length == 1) {
        if (Buffer[0]->IsActive) {
            firstAvailableIndex = DEFAULT_INDEX;
            lastActiveIndex = 1;
            isActive = true;
            MarkRunner(Buffer[0]->RunnerType);
        } else {
            firstAvailableIndex = 0;
            lastActiveIndex = 0;
            isActive = false;
        }
        return;
    }
    // Finds the first ended or free job. Everything before it is live and already in order, so it
    // needs marking but no moving.
    int firstFree = DEFAULT_INDEX;
    for (int i = 0; i < Length; ++i) {
        if (i + kPrefetchDistance < Length) __builtin_prefetch(Buffer[i + kPrefetchDistance]);
        if (!Buffer[i]->IsActive) {
            firstFree = i;
            break;
        }
        MarkRunner(Buffer[i]->RunnerType);
    }
    // Every job in the list is live, so there is nothing to move, and the next GetJob has to
    // create a job.
    if (firstFree == DEFAULT_INDEX) {
        firstAvailableIndex = DEFAULT_INDEX;
        isActive = true;
        return;
    }
    firstAvailableIndex = firstFree;
    // Each live job swaps with the first free slot, which keeps the live jobs in order while the
    // ended ones drift back. With A, B, C live and x, y ended, [A, x, B, y, C] becomes [A, B, x,
    // y, C] and then [A, B, C, y, x], leaving lastActiveIndex at 3. Entries from the old
    // lastActiveIndex on are free already and are not visited.
    for (int i = firstFree + 1; i < lastActiveIndex; ++i) {
        if (i + kPrefetchDistance < lastActiveIndex) __builtin_prefetch(Buffer[i + kPrefetchDistance]);
        if (Buffer[i]->IsActive) {
            MarkRunner(Buffer[i]->RunnerType);
            std::swap(Buffer[i], Buffer[firstAvailableIndex]);
            ++firstAvailableIndex;
        }
    }
    // The first free slot is now also the end of the live region; GetJob relies on the two meeting
    // when it hands out the next job.
    lastActiveIndex = firstAvailableIndex;
    isActive = lastActiveIndex != 0;
}

void CallbackManager::Worker::CancelAll() {
    for (int i = 0; i < Length; ++i) {
        BaseJob* job = Buffer[i];
        if (job->IsActive && !job->IsPersistent) job->Cancel();
    }
    // Compacts at once, so the cancelled jobs can be handed out again without waiting for the next
    // pass.
    Sort();
}

// ---- CallbackManager

void CallbackManager::EnsureStarted() {
    SchedulerState& state = State();
    if (state.started) return;
    // Set before the calls below, so a nested use of the scheduler during Initialize returns early
    // instead of starting it twice.
    state.started = true;
    CallbackManagerBehaviour::Initialize();
    // From the first use on, every level load cancels the jobs not marked persistent.
    // Destroying the host object leaves this subscription in place.
    GameManager::OnLevelLoadStarted().Add(&CallbackManager::CancelJobs);
}

CallbackManager::Worker& CallbackManager::BaseWorker() {
    EnsureStarted();
    return *State().worker;
}

// Reading the stored times does not start the scheduler, unlike BaseWorker.
float CallbackManager::deltaTime() { return State().deltaTime; }
float CallbackManager::unscaledDeltaTime() { return State().unscaledDeltaTime; }

int CallbackManager::CurrentFrame() {
    const Engine::Host* host = Engine::Host::CurrentOrNull();
    return host ? host->FrameCount() : 0;
}

void CallbackManager::Update() {
    EnsureStarted();
    SchedulerState& state = State();
    // Without a host the times of the previous update stay in force and the jobs still tick. The
    // times must be stored before Invoke, which reads them back for its walk.
    if (Engine::Host* host = Engine::Host::CurrentOrNull()) {
        state.deltaTime = host->DeltaTime();
        state.unscaledDeltaTime = host->UnscaledDeltaTime();
    }
    state.worker->Invoke(RUNNER_TYPE_UPDATE);
}

void CallbackManager::LateUpdate() { BaseWorker().Invoke(RUNNER_TYPE_LATE_UPDATE); }
void CallbackManager::FixedUpdate() { BaseWorker().Invoke(RUNNER_TYPE_FIXED_UPDATE); }
void CallbackManager::CancelJobs() { BaseWorker().CancelAll(); }

// The common path of all factories. GetJob has already reset the job, which raises its version,
// zeroes CurrentDelay and clears the pause, so the token built at the end is valid for this use
// only.
JobCancellationToken CallbackManager::Schedule(ICallbackReceiver* callbackHandler, int methodID, uint8_t workerType,
                                               bool unscaled, bool persistent, uint8_t runnerType) {
    SchedulerState& state = State();
    if (!state.started) EnsureStarted();
    Worker& worker = *state.worker;
    BaseJob* job = worker.GetJob();
    // Without this mark, Invoke would skip the walk for a runner that had no live jobs at the last
    // compaction.
    worker.MarkRunner(runnerType);
    job->CallbackHandler = ReceiverRef(callbackHandler);
    job->MethodID = methodID;
    job->IsUnscaled = unscaled;
    job->RunnerType = runnerType;
    job->WorkerType = workerType;
    job->IsPersistent = persistent;
    return JobCancellationToken(job->Version, job);
}

JobCancellationToken CallbackManager::ScheduleTimed(ICallbackReceiver* callbackHandler, int methodID,
                                                    uint8_t workerType, float delay, bool unscaled, bool persistent,
                                                    uint8_t runnerType) {
    JobCancellationToken token = Schedule(callbackHandler, methodID, workerType, unscaled, persistent, runnerType);
    // The job can be written through the token here because no callback can have run since it was
    // handed out.
    token.runningJob->Delay = delay;
    return token;
}

// Factories. Fields a factory does not set keep the values of the job's previous use.

JobCancellationToken CallbackManager::OnUpdate(ICallbackReceiver* h, int id, bool unscaled, bool persistent,
                                               uint8_t runner) {
    return Schedule(h, id, BaseJob::WORKER_TYPE_UPDATE, unscaled, persistent, runner);
}
JobCancellationToken CallbackManager::OnUpdatePersistent(ICallbackReceiver* h, int id, bool unscaled,
                                                         uint8_t runner) {
    return OnUpdate(h, id, unscaled, true, runner);
}
// Uses the same job kind as OnUpdate. Only the default runner in the declaration makes it tick in
// the late pass, and OnFixedUpdate works the same way.
JobCancellationToken CallbackManager::OnLateUpdate(ICallbackReceiver* h, int id, bool unscaled, bool persistent,
                                                   uint8_t runner) {
    return Schedule(h, id, BaseJob::WORKER_TYPE_UPDATE, unscaled, persistent, runner);
}
JobCancellationToken CallbackManager::OnLateUpdatePersistent(ICallbackReceiver* h, int id, bool unscaled,
                                                             uint8_t runner) {
    return OnLateUpdate(h, id, unscaled, true, runner);
}
JobCancellationToken CallbackManager::OnFixedUpdate(ICallbackReceiver* h, int id, bool unscaled, bool persistent,
                                                    uint8_t runner) {
    return Schedule(h, id, BaseJob::WORKER_TYPE_UPDATE, unscaled, persistent, runner);
}
JobCancellationToken CallbackManager::OnFixedUpdatePersistent(ICallbackReceiver* h, int id, bool unscaled,
                                                              uint8_t runner) {
    return OnFixedUpdate(h, id, unscaled, true, runner);
}
// Sets no delay or frame, since the kind alone marks the job as a single call.
JobCancellationToken CallbackManager::CallOnce(ICallbackReceiver* h, int id, bool unscaled, bool persistent,
                                               uint8_t runner) {
    return Schedule(h, id, BaseJob::WORKER_TYPE_ONCE_CALL, unscaled, persistent, runner);
}
JobCancellationToken CallbackManager::CallOncePersistent(ICallbackReceiver* h, int id, bool unscaled,
                                                         uint8_t runner) {
    return CallOnce(h, id, unscaled, true, runner);
}
JobCancellationToken CallbackManager::CallNextFrame(ICallbackReceiver* h, int id, bool unscaled, bool persistent,
                                                    uint8_t runner) {
    JobCancellationToken token = Schedule(h, id, BaseJob::WORKER_TYPE_NEXT_FRAME_CALL, unscaled, persistent, runner);
    // Stamps the frame in which the call was made; a reused job would otherwise still carry the
    // frame of an earlier use.
    token.runningJob->Frame = CurrentFrame();
    return token;
}
JobCancellationToken CallbackManager::CallNextFramePersistent(ICallbackReceiver* h, int id, bool unscaled,
                                                              uint8_t runner) {
    return CallNextFrame(h, id, unscaled, true, runner);
}
// The call comes on the first tick where the accumulated time exceeds the delay, not when it
// equals it. With a delay of 1 and ticks of 0.5, it comes on the third tick.
JobCancellationToken CallbackManager::DelayedCallback(ICallbackReceiver* h, int id, float delay, bool unscaled,
                                                      bool persistent, uint8_t runner) {
    return ScheduleTimed(h, id, BaseJob::WORKER_TYPE_DELAYED_CALL, delay, unscaled, persistent, runner);
}
JobCancellationToken CallbackManager::DelayedCallbackPersistent(ICallbackReceiver* h, int id, float delay,
                                                                bool unscaled, uint8_t runner) {
    return DelayedCallback(h, id, delay, unscaled, true, runner);
}
// Counting restarts from zero after each call, so the interval rounds up to whole ticks: a delay
// of 1 with ticks of 0.5 calls every 1.5. The job runs until it is cancelled or its receiver is
// gone.
JobCancellationToken CallbackManager::RepeatCallback(ICallbackReceiver* h, int id, float delay, bool unscaled,
                                                     bool persistent, uint8_t runner) {
    return ScheduleTimed(h, id, BaseJob::WORKER_TYPE_REPEAT_CALL, delay, unscaled, persistent, runner);
}
JobCancellationToken CallbackManager::RepeatCallbackPersistent(ICallbackReceiver* h, int id, float delay,
                                                               bool unscaled, uint8_t runner) {
    return RepeatCallback(h, id, delay, unscaled, true, runner);
}
// Reports progress as elapsed time over delay and ends with exactly 1. A delay of 2 with ticks of
// 0.5 gives 0.25, 0.5, 0.75 and 1. A zero delay goes straight to the final call, without dividing.
JobCancellationToken CallbackManager::PeriodicCallback(ICallbackReceiver* h, int id, float delay, bool unscaled,
                                                       bool persistent, uint8_t runner) {
    return ScheduleTimed(h, id, BaseJob::WORKER_TYPE_PERIODIC_CALL, delay, unscaled, persistent, runner);
}
JobCancellationToken CallbackManager::PeriodicCallbackPersistent(ICallbackReceiver* h, int id, float delay,
                                                                 bool unscaled, uint8_t runner) {
    return PeriodicCallback(h, id, delay, unscaled, true, runner);
}
// This overload takes a second method id ahead of the delay and uses its own job kind, so
// EndMethodID matters only for jobs made this way.
JobCancellationToken CallbackManager::PeriodicCallback(ICallbackReceiver* h, int id, int endId, float delay,
                                                       bool unscaled, bool persistent, uint8_t runner) {
    JobCancellationToken token =
        ScheduleTimed(h, id, BaseJob::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK, delay, unscaled, persistent, runner);
    token.runningJob->EndMethodID = endId;
    return token;
}
JobCancellationToken CallbackManager::PeriodicCallbackPersistent(ICallbackReceiver* h, int id, int endId,
                                                                 float delay, bool unscaled, uint8_t runner) {
    return PeriodicCallback(h, id, endId, delay, unscaled, true, runner);
}
JobCancellationToken CallbackManager::PeriodicCallbackInverse(ICallbackReceiver* h, int id, float delay,
                                                              bool unscaled, bool persistent, uint8_t runner) {
    JobCancellationToken token =
        ScheduleTimed(h, id, BaseJob::WORKER_TYPE_PERIODIC_CALL_INVERSE, delay, unscaled, persistent, runner);
    // An inverse job counts its remaining time down, so it starts from the full delay. This has to
    // follow ScheduleTimed, because taking the job from the pool zeroes CurrentDelay.
    token.runningJob->CurrentDelay = delay;
    return token;
}
JobCancellationToken CallbackManager::PeriodicCallbackInversePersistent(ICallbackReceiver* h, int id, float delay,
                                                                        bool unscaled, uint8_t runner) {
    return PeriodicCallbackInverse(h, id, delay, unscaled, true, runner);
}
// Combines both variations: the time starts full, and the end method id is stored for the kind
// that uses it.
JobCancellationToken CallbackManager::PeriodicCallbackInverse(ICallbackReceiver* h, int id, int endId, float delay,
                                                              bool unscaled, bool persistent, uint8_t runner) {
    JobCancellationToken token = ScheduleTimed(h, id, BaseJob::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE,
                                               delay, unscaled, persistent, runner);
    token.runningJob->CurrentDelay = delay;
    token.runningJob->EndMethodID = endId;
    return token;
}
JobCancellationToken CallbackManager::PeriodicCallbackInversePersistent(ICallbackReceiver* h, int id, int endId,
                                                                        float delay, bool unscaled, uint8_t runner) {
    return PeriodicCallbackInverse(h, id, endId, delay, unscaled, true, runner);
}

} // namespace CallbackManagement
