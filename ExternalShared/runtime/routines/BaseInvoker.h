#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "Engine/routines/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Named delayed actions kept sorted by remaining delay, with one waiting routine (hosted by
// a routine-host component) for the first of them. Delays are measured on the invoker's
// clock, which the waiting routine counts in frame times of the same kind.
//
// The waiting routine's handle is recorded before its first step runs, so an action that
// invokes again from inside a step (delay 0 included) replaces the recorded routine instead
// of leaving a second one waiting. An action that throws is logged and the others go on.
class BaseInvoker {
public:
    struct InvokeItem {
        std::function<void()> Method;
        float Delay = 0.0f; // seconds remaining as of invokeStart
        std::string Name;   // not unique; "" by default
    };

    explicit BaseInvoker(Engine::Component& handler);
    virtual ~BaseInvoker();
    BaseInvoker(const BaseInvoker&) = delete;
    BaseInvoker& operator=(const BaseInvoker&) = delete;

    // Inserts after every item whose delay is not greater, so equal delays keep their order.
    // Restarts the wait when the list was empty or the item became first; a delay of 0 that
    // becomes first runs before this returns.
    void Add(std::function<void()> action, float delay, std::string name = {});
    // Removes every item of that name (exact match), then restarts the wait.
    void CancelMethod(std::string_view name);
    // The remaining delay of the first item of that name; 0 when there is none.
    float GetMethodDelta(std::string_view name) const;
    // Stops the waiting routine, brings the delays up to date and, when items are pending,
    // starts a new wait for the first.
    void Refresh();
    // Takes the time passed since invokeStart off every delay (not below 0).
    void DelayFixer();
    // Removes the first item and runs it, then restarts the wait when items remain. Nothing
    // on an empty list.
    void InvokeFinished();

    // Seconds on the invoker's clock: real time since start-up.
    virtual float currentTime() const;
    // Waits until `delay` seconds of unscaled frame time have passed, then InvokeFinished.
    virtual Engine::Routine InvokeEnumerator(float delay);

    const std::vector<InvokeItem>& MethodList() const { return methodList_; }
    bool IsWaiting() const { return currentCoroutine_.IsRunning(); }

protected:
    Engine::Routine CountDown(float delay, bool scaled);

private:
    float invokeStart_ = 0.0f;
    std::vector<InvokeItem> methodList_;
    Engine::Ref<Engine::Component> handler_;
    Engine::RoutineHandle currentCoroutine_;
};

// Timed in real time, like the base.
class UnScaledInvoker : public BaseInvoker {
public:
    using BaseInvoker::BaseInvoker;
};

// Timed in game time: stands still while the time scale is 0.
class ScaledInvoker : public BaseInvoker {
public:
    using BaseInvoker::BaseInvoker;
    float currentTime() const override;
    Engine::Routine InvokeEnumerator(float delay) override;
};
