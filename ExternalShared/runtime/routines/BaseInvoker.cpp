/*
 * Runs queued actions after their delays by timing just the front one. Add puts an action in delay
 * order, Refresh launches a countdown for the front item, and the countdown ends in
 * InvokeFinished, which runs that item and calls Refresh for the next. The stored delays count
 * from invokeStart_, so the two must be updated together.
 */
#include "ExternalShared/runtime/routines/BaseInvoker.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"

#include <algorithm>
#include <exception>
#include <utility>

BaseInvoker::BaseInvoker(Engine::Component& handler) : handler_(handler) {}

BaseInvoker::~BaseInvoker() {
    // The countdown calls back into this object, so it must be stopped first. At shutdown the host
    // may be gone already.
    Engine::Host* host = Engine::Host::CurrentOrNull();
    if (host != nullptr && currentCoroutine_.IsRunning()) host->Routines().Stop(currentCoroutine_);
}

float BaseInvoker::currentTime() const { return Engine::Time::RealTime(); }

Engine::Routine BaseInvoker::InvokeEnumerator(float delay) { return CountDown(delay, false); }

Engine::Routine BaseInvoker::CountDown(float delay, bool scaled) {
    // The launching frame's time counts too. With a delay of 0.5 and frames of 0.2, t reaches 0.6
    // at the third step and the item runs at the fourth.
    float t = 0.0f;
    while (t < delay) {
        t += scaled ? Engine::Time::DeltaTime() : Engine::Time::UnscaledDeltaTime();
        co_await Engine::NextFrame{};
    }
    InvokeFinished();
}

void BaseInvoker::DelayFixer() {
    // Leaves invokeStart_ alone, so callers must move it to now straight afterwards, or the same
    // time comes off twice. With a start of 10 and a clock at 12, delays 3 and 5 become 1 and 3.
    const float elapsed = currentTime() - invokeStart_;
    for (InvokeItem& item : methodList_)
        item.Delay = std::max(0.0f, item.Delay - elapsed);
}

void BaseInvoker::Add(std::function<void()> action, float delay, std::string name) {
    // The new delay counts from now, so the old ones must too before they are compared. An item of
    // 5 added three seconds ago has 2 left and stays ahead of a new 3.
    DelayFixer();
    invokeStart_ = currentTime();
    const std::size_t before = methodList_.size();
    auto at = std::find_if(methodList_.begin(), methodList_.end(),
                           [delay](const InvokeItem& item) { return item.Delay > delay; });
    const bool first = at == methodList_.begin();
    methodList_.insert(at, InvokeItem{std::move(action), delay, std::move(name)});
    if (before == 0 || first) Refresh();
}

void BaseInvoker::CancelMethod(std::string_view name) {
    std::erase_if(methodList_, [name](const InvokeItem& item) { return item.Name == name; });
    Refresh();
}

float BaseInvoker::GetMethodDelta(std::string_view name) const {
    for (const InvokeItem& item : methodList_) {
        if (item.Name == name) return item.Delay - (currentTime() - invokeStart_);
    }
    return 0.0f;
}

void BaseInvoker::Refresh() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    if (host == nullptr) return;
    Engine::RoutineScheduler& routines = host->Routines();
    if (currentCoroutine_) routines.Stop(currentCoroutine_);
    currentCoroutine_ = {};
    DelayFixer();
    invokeStart_ = currentTime();
    if (methodList_.empty()) return;
    // A host that is gone or inactive could never stop the wait; the items wait for the
    // next refresh instead.
    Engine::Component* handler = handler_.Get();
    if (handler == nullptr || !handler->Owner().ActiveInTree()) return;
    // Recorded before the first step runs: that step may finish the item, whose action may
    // refresh again and record a newer wait, which must not be overwritten afterwards.
    currentCoroutine_ = routines.Create(InvokeEnumerator(methodList_.front().Delay), handler->Id());
    const Engine::RoutineHandle launched = currentCoroutine_;
    routines.Launch(launched);
}

void BaseInvoker::InvokeFinished() {
    if (methodList_.empty()) return;
    // Taken out before it runs, because the action may call Add or CancelMethod and change the
    // list.
    InvokeItem item = std::move(methodList_.front());
    methodList_.erase(methodList_.begin());
    if (item.Method) {
        try {
            item.Method();
        } catch (const std::exception& error) {
            Engine::Log::Exception(error);
        } catch (...) {
            Engine::Log::Exception("An invoked action threw something that is not an exception");
        }
    }
    if (!methodList_.empty()) Refresh();
}

float ScaledInvoker::currentTime() const { return Engine::Time::TimeSinceStart(); }

Engine::Routine ScaledInvoker::InvokeEnumerator(float delay) { return CountDown(delay, true); }
