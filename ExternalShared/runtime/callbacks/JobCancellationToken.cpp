/*
 * Forwards a caller's requests to the job behind the token. Each operation first passes IsRunning,
 * which compares versions, so a token kept after its job ended cannot disturb the job's next use.
 */
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

namespace CallbackManagement {

void JobCancellationToken::Cancel() {
    if (!IsRunning()) return;
    runningJob->Cancel();
    runningJob = nullptr;
}

void JobCancellationToken::Pause() {
    if (IsRunning()) runningJob->IsPaused = true;
}

void JobCancellationToken::Restart() {
    if (IsRunning()) runningJob->IsPaused = false;
}

void JobCancellationToken::SetDelay(float newDelay) {
    if (!IsRunning()) return;
    // Must run before Delay is overwritten, because the fraction comes from the old delay. With
    // CurrentDelay 0.5, Delay 2 and a new delay of 4, CurrentDelay becomes 0.5 / 2 * 4 = 1.
    runningJob->CurrentDelay = runningJob->CurrentDelay / runningJob->Delay * newDelay;
    runningJob->Delay = newDelay;
}

void JobCancellationToken::SetPercentage(float normalizedValue) {
    if (IsRunning()) runningJob->CurrentDelay = runningJob->Delay * normalizedValue;
}

void JobCancellationToken::Reverse() {
    if (IsRunning()) runningJob->Reverse();
}

void JobCancellationToken::SetMethodID(int methodID) {
    if (IsRunning()) runningJob->MethodID = methodID;
}

void JobCancellationToken::SetMethodIDs(int methodID, int endMethodID) {
    if (!IsRunning()) return;
    runningJob->MethodID = methodID;
    runningJob->EndMethodID = endMethodID;
}

void JobCancellationToken::MoveNext(float time) {
    if (IsRunning()) runningJob->MoveNext(time, time);
}

void JobCancellationToken::ForceFinish() {
    if (IsRunning()) runningJob->ForceFinish();
}

} // namespace CallbackManagement
