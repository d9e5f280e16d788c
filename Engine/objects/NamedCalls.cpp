/*
 * Runs component methods by name once their delay has counted down. Add queues a call in calls_,
 * or in added_ while ticking_ is set. Tick counts calls_ down, finds each due component by id and
 * hands the name to its NamedMethods, then drops cancelled calls and moves added_ in. Cancel only
 * marks calls, so the vector Tick is walking never shrinks or moves under it.
 */
#include "Engine/objects/NamedCalls.h"

#include "Engine/core/Log.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/NamedMethods.h"
#include "Engine/objects/ObjectTable.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {

namespace {

bool Matches(std::string_view wanted, const std::string& method) {
    return wanted.empty() || wanted == method;
}

} // namespace

void NamedCalls::Add(const Component& component, std::string_view method, float delay, float interval) {
    // A NaN or infinite delay becomes 0, due at the next tick; a NaN or infinite interval makes
    // the call run once.
    if (!std::isfinite(delay)) delay = 0.0f;
    if (!std::isfinite(interval)) interval = -1.0f;
    Call call{component.Id(), std::string(method), std::max(delay, 0.0f), interval, nextSerial_++};
    (ticking_ ? added_ : calls_).push_back(std::move(call));
}

void NamedCalls::Cancel(const Component& component, std::string_view method) {
    for (std::vector<Call>* list : {&calls_, &added_}) {
        for (Call& call : *list) {
            if (call.component == component.Id() && Matches(method, call.method)) call.cancelled = true;
        }
    }
}

bool NamedCalls::IsPending(const Component& component, std::string_view method) const {
    for (const std::vector<Call>* list : {&calls_, &added_}) {
        for (const Call& call : *list) {
            if (!call.cancelled && call.component == component.Id() && Matches(method, call.method))
                return true;
        }
    }
    return false;
}

void NamedCalls::Tick(float scaledDelta) {
    ticking_ = true;
    // By index: a called method may cancel calls (its own too), and new ones wait in added_.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled) continue;
        if (!ObjectTable::IsAlive(calls_[i].component)) {
            calls_[i].cancelled = true;
            continue;
        }
        calls_[i].remaining -= scaledDelta;
        if (calls_[i].remaining > 0.0f) continue;
        // Settled before the method runs, so a one-time call is no longer pending inside its own
        // method and a repeating one can cancel itself.
        if (calls_[i].interval < 0.0f) {
            calls_[i].cancelled = true;
        } else {
            // The overshoot is carried over: remaining -0.1 with interval 0.5 gives 0.4. With
            // interval 0.05 the sum is -0.05, raised to 0, so missed runs are not made up.
            calls_[i].remaining = std::max(calls_[i].remaining + calls_[i].interval, 0.0f);
        }
        auto* component = static_cast<Component*>(ObjectTable::Find(calls_[i].component));
        auto* receiver = dynamic_cast<NamedMethods*>(component);
        const std::string method = calls_[i].method; // the list may not move, but the call may end
        bool answered = false;
        try {
            answered = receiver != nullptr && receiver->CallMethod(method, MethodArgument{});
        } catch (const std::exception& error) {
            Log::Exception(error, component);
            // A method that threw does exist, so a repeating call stays scheduled.
            answered = true;
        }
        if (!answered) {
            Log::Error("no method \"" + method + "\" to call on this component", component);
            // Drops every call of this name on the component, including those waiting in added_.
            Cancel(*component, method);
        }
    }
    ticking_ = false;
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
    for (Call& call : added_) {
        if (!call.cancelled) calls_.push_back(std::move(call));
    }
    added_.clear();
}

} // namespace Engine
