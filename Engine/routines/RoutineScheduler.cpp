/*
 * Drives coroutines through their lives: Create takes over the frame, Launch runs the first step,
 * and the fixed-step and frame passes resume whichever routines are due. Each step goes through
 * Resume and then AfterStep, which ends a routine whose root body has finished. Steps, conditions
 * and destructors can call back in here, so the passes walk the list by index, a frame is not
 * destroyed while its own step is on the stack, and list entries are removed only when depth_ is
 * 0.
 */
#include "Engine/routines/RoutineScheduler.h"

#include "Engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Engine {

using detail::RoutineState;
using detail::RoutineWait;

RoutineScheduler::RoutineScheduler() { routines_.reserve(64); }

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Create(Routine body, std::uint64_t owner) {
    if (body.Empty()) return {};
    auto state = std::make_shared<RoutineState>();
    Routine::Handle root = body.Release();
    // The promise holds a plain pointer; the entry in routines_ keeps the state alive for as long
    // as the frame exists.
    root.promise().state = state.get();
    state->scheduler = this;
    state->root = root;
    state->current = root;
    state->owner = owner;
    routines_.push_back(state);
    // Counts from creation, so a routine not yet launched is already in Count().
    ++running_;
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::Launch(const RoutineHandle& handle) {
    if (!Owns(handle)) return;
    RoutineState& state = *handle.state_;
    if (!state.running || state.wait != RoutineWait::NotLaunched) return;
    // Changed before the first step runs, so a second Launch, even from inside that step, returns
    // above.
    state.wait = RoutineWait::None;
    state.sequence = nextSequence_++;
    Resume(state);
}

RoutineHandle RoutineScheduler::Start(Routine body, std::uint64_t owner) {
    RoutineHandle handle = Create(std::move(body), owner);
    Launch(handle);
    return handle;
}

bool RoutineScheduler::Owns(const RoutineHandle& handle) const {
    return handle.state_ != nullptr && handle.state_->scheduler == this;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!Owns(handle) || !handle.state_->running) return;
    RoutineState& state = *handle.state_;
    // Set before End: if a step of this routine is on the stack, its next co_await sees the flag
    // and suspends without recording a wait.
    state.stopRequested = true;
    End(state);
}

template <class Predicate>
void RoutineScheduler::StopWhere(Predicate matches) {
    // By index: destroying a frame may start or stop other routines.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& state = *routines_[i];
        if (state.running && matches(state)) {
            state.stopRequested = true;
            End(state);
        }
    }
    Compact();
}

void RoutineScheduler::StopOwnedBy(std::uint64_t owner) {
    StopWhere([owner](const RoutineState& state) { return state.owner == owner; });
}

void RoutineScheduler::StopAll() {
    StopWhere([](const RoutineState&) { return true; });
}

std::size_t RoutineScheduler::CountOwnedBy(std::uint64_t owner) const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [owner](const StatePtr& s) {
        return s->running && s->owner == owner;
    }));
}

bool RoutineScheduler::IsReady(RoutineState& state, bool fixedStep) {
    switch (state.wait) {
    case RoutineWait::NotLaunched:
        return false;
    case RoutineWait::None:
        return !fixedStep;
    case RoutineWait::FixedStep:
        return fixedStep;
    case RoutineWait::NextFrame:
        return !fixedStep;
    default:
        break;
    }
    if (fixedStep) return false;
    switch (state.wait) {
    case RoutineWait::Routine:
        // The shared state stays readable after the awaited routine has left routines_.
        return state.waitRoutine == nullptr || !state.waitRoutine->running;
    case RoutineWait::Waiter:
        return !state.waitObject->StillWaiting();
    case RoutineWait::WhileTrue:
        // Points into the awaiter inside the suspended frame. An empty function never gets here,
        // as await_ready lets it through without suspending.
        return !(*state.waitCondition)();
    case RoutineWait::UntilTrue:
        return (*state.waitCondition)();
    case RoutineWait::Operation:
        return state.waitOperation.IsDone();
    default:
        return false;
    }
}

void RoutineScheduler::Resume(RoutineState& state) {
    // Must come before resume(), because the step records its next wait in these same fields.
    state.ClearWait();
    ++state.executing;
    ++depth_;
    // Resumes the innermost body; when a nested body ends, its parent continues within this same
    // call.
    state.current.resume();
    --depth_;
    --state.executing;
    AfterStep(state);
}

void RoutineScheduler::AfterStep(RoutineState& state) {
    if (!state.running) {
        // Stopped during its own step: the frame could not go while it was on the stack.
        if (state.executing == 0) DestroyFrame(state);
        return;
    }
    if (!state.root.done()) return;
    // Read before End, which destroys the frame and the promise holding the error. Only an
    // exception that escaped the root body is found here; one from a nested body is first rethrown
    // in its parent.
    std::exception_ptr error = Routine::Handle::from_address(state.root.address()).promise().error;
    End(state);
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        Log::Exception(exception);
    } catch (...) {
        Log::Exception("A routine step threw something that is not an exception");
    }
}

void RoutineScheduler::End(RoutineState& state) {
    state.running = false;
    --running_;
    state.ClearWait();
    // With a step still on the stack the frame is left alone, and AfterStep destroys it once that
    // step returns.
    if (state.executing == 0) DestroyFrame(state);
}

void RoutineScheduler::DestroyFrame(RoutineState& state) {
    if (!state.root) return;
    // Emptied before destroy(), so a nested call for the same routine finds no root and cannot
    // destroy it twice. Nested bodies go along, as each is held by an awaiter in its parent's
    // frame.
    std::coroutine_handle<> root = std::exchange(state.root, {});
    state.current = {};
    // Destroying runs destructors of locals, which may call back into the scheduler.
    ++depth_;
    root.destroy();
    --depth_;
}

void RoutineScheduler::RunFixedStep() {
    ++depth_;
    // Launches during the pass get numbers from this value up: with limit 5, a new routine gets 5
    // and is skipped until a later pass.
    const std::uint64_t limit = nextSequence_;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& state = *routines_[i];
        if (!state.running || state.executing > 0 || state.sequence >= limit) continue;
        if (state.wait == RoutineWait::FixedStep) Resume(state);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::RunFramePass() {
    ++depth_;
    const std::uint64_t limit = nextSequence_;
    auto step = [this, limit](RoutineState& state) {
        if (!state.running || state.executing > 0 || state.sequence >= limit) return false;
        bool ready = false;
        try {
            // Wait objects and conditions run caller code here; if one throws, only its routine
            // ends and the pass goes on.
            ready = IsReady(state, false);
        } catch (const std::exception& exception) {
            Log::Exception(exception);
            End(state);
            return false;
        } catch (...) {
            Log::Exception("A routine's wait test threw something that is not an exception");
            End(state);
            return false;
        }
        if (!ready) return false;
        Resume(state);
        return true;
    };
    for (std::size_t i = 0; i < routines_.size(); ++i) step(*routines_[i]);
    // A routine that waits on one later in the order sees it end in this same pass.
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (std::size_t i = 0; i < routines_.size(); ++i) {
            RoutineState& state = *routines_[i];
            if (state.wait == RoutineWait::Routine && step(state)) resumed = true;
        }
    }
    --depth_;
    Compact();
}

void RoutineScheduler::Compact() {
    // Erasing shifts the indexes that a pass or StopWhere further up the stack is still using.
    if (depth_ != 0) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const StatePtr& s) { return !s->running && !s->root; }),
                    routines_.end());
}

} // namespace Engine
