#include "ExternalShared/runtime/callbacks/BaseJob.h"

#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace CallbackManagement {

namespace {

bool DeliverTo(const ReceiverRef& handler, int methodID, float time) {
    ICallbackReceiver* receiver = handler.Get();
    if (receiver == nullptr) return false;
    receiver->OnCallback(methodID, time);
    return true;
}

} // namespace

void BaseJob::MoveNext() { MoveNext(CallbackManager::deltaTime(), CallbackManager::unscaledDeltaTime()); }

void BaseJob::MoveNextOther(ICallbackReceiver* receiver, float dt) {
    switch (WorkerType) {
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK:
        CurrentDelay += dt;
        if (CurrentDelay < Delay) {
            receiver->OnCallback(MethodID, CurrentDelay / Delay);
        } else {
            End(MethodID, 1.0f, EndMethodID);
        }
        break;
    case WORKER_TYPE_ONCE_CALL:
        End(MethodID, dt);
        break;
    case WORKER_TYPE_PERIODIC_CALL_INVERSE:
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE:
        CurrentDelay -= dt;
        if (CurrentDelay > 0.0f) {
            receiver->OnCallback(MethodID, CurrentDelay / Delay);
        } else if (WorkerType == WORKER_TYPE_PERIODIC_CALL_INVERSE) {
            End(MethodID, 0.0f);
        } else {
            End(MethodID, 0.0f, EndMethodID);
        }
        break;
    case WORKER_TYPE_NEXT_FRAME_CALL:
        // Any pass at or after the next frame, so a pause or a frame without this runner's
        // pass delays the call instead of losing it.
        if (CallbackManager::CurrentFrame() >= Frame + 1) End(MethodID, dt);
        break;
    default:
        break;
    }
}

void BaseJob::ForceFinish() {
    switch (WorkerType) {
    case WORKER_TYPE_DELAYED_CALL:
    case WORKER_TYPE_ONCE_CALL:
    case WORKER_TYPE_PERIODIC_CALL_INVERSE:
    case WORKER_TYPE_NEXT_FRAME_CALL:
        End(MethodID, 0.0f);
        break;
    case WORKER_TYPE_PERIODIC_CALL:
        End(MethodID, 1.0f);
        break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK:
        End(MethodID, 1.0f, EndMethodID);
        break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE:
        End(MethodID, 0.0f, EndMethodID);
        break;
    default:
        break;
    }
}

void BaseJob::Reverse() {
    switch (WorkerType) {
    case WORKER_TYPE_PERIODIC_CALL:
        WorkerType = WORKER_TYPE_PERIODIC_CALL_INVERSE;
        break;
    case WORKER_TYPE_PERIODIC_CALL_INVERSE:
        WorkerType = WORKER_TYPE_PERIODIC_CALL;
        break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK:
        WorkerType = WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE;
        break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE:
        WorkerType = WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK;
        break;
    default:
        break;
    }
}

void BaseJob::Cancel() {
    ++Version;
    IsActive = false;
    worker->OnJobFinish();
}

void BaseJob::End(int methodID, float time) {
    SetFinishedState();
    const int32_t version = Version;
    DeliverTo(CallbackHandler, methodID, time);
    Finish(version);
}

void BaseJob::End(int methodID, float time, int endMethodID) {
    SetFinishedState();
    const int32_t version = Version;
    // Kept aside: the first call may cancel this job and a new use may take it over.
    const ReceiverRef handler = CallbackHandler;
    DeliverTo(handler, methodID, time);
    DeliverTo(handler, endMethodID, 0.0f);
    Finish(version);
}

void BaseJob::Finish(int32_t versionInFinalCalls) {
    // A final call that cancelled this job (a level load) may already have handed it out
    // again; that new use must not be ended here.
    if (Version == versionInFinalCalls && IsActive) Cancel();
}

} // namespace CallbackManagement
