#pragma once

#include "ExternalShared/runtime/callbacks/BaseJob.h"

#include <cstdint>

namespace CallbackManagement {

// A caller's handle on one use of a job: the job and the version it had when handed out.
// Copied freely; jobs are never freed, so it never dangles, and once the job ended (or was
// handed out again) every operation does nothing. The default value is inert.
struct JobCancellationToken {
    int32_t cancellationVersion = 0;
    BaseJob* runningJob = nullptr;

    JobCancellationToken() = default;
    JobCancellationToken(int32_t version, BaseJob* job) : cancellationVersion(version), runningJob(job) {}

    // A paused job counts as running.
    bool IsRunning() const { return runningJob != nullptr && runningJob->Version == cancellationVersion; }

    // Ends the job without a call and forgets it (only this copy).
    void Cancel();
    void Pause();
    // Goes on from where it stood; nothing is reset.
    void Restart();
    // Keeps the fraction done. A job whose delay is 0 has no fraction to keep.
    void SetDelay(float newDelay);
    // Not clamped.
    void SetPercentage(float normalizedValue);
    void Reverse();
    void SetMethodID(int methodID);
    void SetMethodIDs(int methodID, int endMethodID);
    // One tick now with `time` as both frame times, whatever the runner, even while paused.
    void MoveNext(float time = 0.033f);
    void ForceFinish();
};

} // namespace CallbackManagement
