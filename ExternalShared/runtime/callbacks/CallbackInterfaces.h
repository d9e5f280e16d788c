#pragma once

#include "Engine/objects/Object.h"
#include "Engine/objects/ObjectTable.h"

#include <cstdint>

namespace CallbackManagement {

// Told by a job when it ends, so the owner knows its list needs compacting.
class IJobFinish {
public:
    virtual ~IJobFinish() = default;
    virtual void OnJobFinish() = 0;
};

// The single entry through which the scheduler calls a receiver: the method id the job was
// made with, and the frame time or progress value of the tick.
class ICallbackReceiver {
public:
    virtual ~ICallbackReceiver() = default;
    virtual void OnCallback(int methodID, float time) = 0;
};

// How a job holds its receiver: a receiver that is an engine object is checked against the
// object table before every call, so a job never calls into a destroyed component. A plain
// receiver (not an engine object) is the caller's to keep alive.
class ReceiverRef {
public:
    ReceiverRef() = default;
    explicit ReceiverRef(ICallbackReceiver* receiver)
        : receiver_(receiver), id_(receiver ? IdOf(receiver) : kNoReceiver) {}

    // nullptr when none, or when the receiver was an engine object that is gone.
    ICallbackReceiver* Get() const {
        if (id_ == 0) {
            // A plain receiver: "none" carries an id that is never alive instead, so the
            // scheduler's passes need one test for the common case.
            if (receiver_ == nullptr) __builtin_unreachable();
            return receiver_;
        }
        return Engine::ObjectTable::IsAlive(id_) ? receiver_ : nullptr;
    }

private:
    // The engine object's id, or 0 for a receiver that is not one. Jobs are re-armed far more
    // often than new receiver classes appear, so where the object sits inside each receiver
    // class is worked out once per class (by its virtual table) instead of by a cross-cast
    // each time.
    static uint64_t IdOf(const ICallbackReceiver* receiver);

    // Names no slot of the object table (its slot index is beyond any table), so it is
    // never alive.
    static constexpr uint64_t kNoReceiver = ~uint64_t{0};

    ICallbackReceiver* receiver_ = nullptr;
    uint64_t id_ = kNoReceiver;
};

} // namespace CallbackManagement
