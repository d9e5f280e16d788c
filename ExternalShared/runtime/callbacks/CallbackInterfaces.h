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
    explicit ReceiverRef(ICallbackReceiver* receiver) : receiver_(receiver), id_(IdOf(receiver)) {}

    // nullptr when none, or when the receiver was an engine object that is gone.
    ICallbackReceiver* Get() const {
        if (id_ != 0 && !Engine::ObjectTable::IsAlive(id_)) return nullptr;
        return receiver_;
    }

private:
    static uint64_t IdOf(ICallbackReceiver* receiver) {
        const auto* object = dynamic_cast<const Engine::Object*>(receiver);
        return object ? object->Id() : 0;
    }

    ICallbackReceiver* receiver_ = nullptr;
    uint64_t id_ = 0;
};

} // namespace CallbackManagement
