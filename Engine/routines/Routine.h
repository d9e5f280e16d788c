#pragma once

// Multi-frame routines as C++20 coroutines.
//
//     Routine Blink(Ref<Sprite> sprite, int times) {
//         for (int i = 0; i < times; ++i) {
//             ...;
//             co_await NextFrame{};
//         }
//     }
//     host.Routines().Start(Blink(sprite, 3));
//
// Write bodies as free or member functions taking their arguments by value: a coroutine lambda
// does not copy its captures into the frame, so they dangle after the first suspension. Keep a
// `co_await` as a plain statement, never inside a larger expression.

#include "Engine/routines/PendingOperation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class Routine;
class RoutineScheduler;

// A yield that waits while `StillWaiting()` answers true. The object must outlive the wait.
class Waiter {
public:
    virtual ~Waiter() = default;
    virtual bool StillWaiting() = 0;
};

// Resume at the next frame's routine pass.
struct NextFrame {};
// Resume at the next fixed step (none run while the time scale is 0).
struct NextFixedStep {};
// Wait while the condition answers true.
struct WhileTrue {
    std::function<bool()> condition;
};
// Wait until the condition answers true.
struct UntilTrue {
    std::function<bool()> condition;
};

namespace detail {

enum class RoutineWait : std::uint8_t {
    NotLaunched, // created, first step not run yet
    None,        // running a step, or ready
    NextFrame,
    FixedStep,
    Routine,
    Waiter,
    WhileTrue,
    UntilTrue,
    Operation,
};

// The scheduler's record of one started routine (the whole chain of nested bodies). Handles
// share it, so a handle stays safe to ask after the routine and even the scheduler are gone.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;    // owned: destroyed when the routine ends
    std::coroutine_handle<> current; // innermost suspended body, the one to resume
    std::uint64_t owner = 0;
    std::uint64_t sequence = 0; // launch order, for "started during this pass"
    bool running = true;
    bool stopRequested = false;
    int executing = 0; // > 0 while one of its steps is on the stack
    RoutineWait wait = RoutineWait::NotLaunched;
    std::shared_ptr<RoutineState> waitRoutine;
    Waiter* waitObject = nullptr;
    const std::function<bool()>* waitCondition = nullptr;
    PendingOperation waitOperation;

    void ClearWait() {
        wait = RoutineWait::None;
        waitRoutine.reset();
        waitObject = nullptr;
        waitCondition = nullptr;
        waitOperation = PendingOperation();
    }
};

} // namespace detail

// A copyable value naming a started routine. Default = empty. `operator bool` tells empty
// from not empty; `IsRunning` tells whether the routine is still going.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const { return state_ != nullptr && state_->running; }
    explicit operator bool() const { return state_ != nullptr; }
    std::uint64_t Owner() const { return state_ ? state_->owner : 0; }

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
    friend class RoutineScheduler;
    friend class Routine;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

// The coroutine type of a routine body. Lazily started and move-only: it does nothing until a
// scheduler starts it, or until a running routine awaits it as a nested body.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Empty() const { return !handle_; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle Release() { return std::exchange(handle_, {}); }

    // Every awaiter: when the routine was stopped, it suspends without doing anything more,
    // and the scheduler destroys the frame once the step is back on its side.
    struct WaitAwaiter {
        detail::RoutineState* state;
        bool ready;
        bool await_ready() const noexcept { return ready && !state->stopRequested; }
        void await_suspend(std::coroutine_handle<> self) const noexcept { state->current = self; }
        void await_resume() const noexcept {}
    };

    template <class Recorder>
    static WaitAwaiter Suspend(detail::RoutineState* state, bool ready, Recorder record) {
        if (!ready && !state->stopRequested) record(*state);
        return WaitAwaiter{state, ready};
    }

    struct NestedAwaiter;

    template <class Condition>
    struct ConditionAwaiter {
        detail::RoutineState* state;
        Condition condition;
        detail::RoutineWait kind;
        bool await_ready();
        void await_suspend(std::coroutine_handle<> self) noexcept {
            state->current = self;
            if (state->stopRequested) return;
            state->wait = kind;
            state->waitCondition = &condition.condition;
        }
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation; // the parent of a nested body
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame) {
            return Suspend(state, false, [](detail::RoutineState& s) { s.wait = detail::RoutineWait::NextFrame; });
        }
        WaitAwaiter await_transform(NextFixedStep) {
            return Suspend(state, false, [](detail::RoutineState& s) { s.wait = detail::RoutineWait::FixedStep; });
        }
        // Another started routine: continue when it has ended (at once when it already has,
        // or when the handle is empty).
        WaitAwaiter await_transform(const RoutineHandle& other) {
            return Suspend(state, !other.IsRunning(), [&other](detail::RoutineState& s) {
                s.wait = detail::RoutineWait::Routine;
                s.waitRoutine = other.state_;
            });
        }
        // Tested at the yield itself (an object that is not waiting costs no frame), then once
        // per frame in the routine pass.
        WaitAwaiter await_transform(Waiter& object) {
            return Suspend(state, !object.StillWaiting(), [&object](detail::RoutineState& s) {
                s.wait = detail::RoutineWait::Waiter;
                s.waitObject = &object;
            });
        }
        WaitAwaiter await_transform(Waiter&& object) { return await_transform(object); }
        // Continue at once when already done, else in the routine pass after it is done.
        WaitAwaiter await_transform(const PendingOperation& operation) {
            return Suspend(state, operation.IsDone(), [&operation](detail::RoutineState& s) {
                s.wait = detail::RoutineWait::Operation;
                s.waitOperation = operation;
            });
        }
        ConditionAwaiter<WhileTrue> await_transform(WhileTrue wait) {
            return {state, std::move(wait), detail::RoutineWait::WhileTrue};
        }
        ConditionAwaiter<UntilTrue> await_transform(UntilTrue wait) {
            return {state, std::move(wait), detail::RoutineWait::UntilTrue};
        }
        // A nested body: its first step runs at once; when it ends this routine continues in
        // the same step. An exception escaping it is rethrown here.
        NestedAwaiter await_transform(Routine&& child);
    };

private:
    Handle handle_;
};

struct Routine::NestedAwaiter {
    detail::RoutineState* state;
    Routine child;
    bool await_ready() const noexcept { return child.Empty() && !state->stopRequested; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume();
};

inline Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return NestedAwaiter{state, std::move(child)};
}

inline std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    state->current = parent;
    if (state->stopRequested || child.Empty()) return std::noop_coroutine();
    promise_type& promise = child.handle_.promise();
    promise.state = state;
    promise.continuation = parent;
    state->current = child.handle_;
    return child.handle_;
}

inline void Routine::NestedAwaiter::await_resume() {
    if (child.handle_ && child.handle_.promise().error) {
        std::exception_ptr error = std::exchange(child.handle_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
}

template <class Condition>
bool Routine::ConditionAwaiter<Condition>::await_ready() {
    if (state->stopRequested) return false;
    if (!condition.condition) return true;
    bool holds = condition.condition();
    return kind == detail::RoutineWait::WhileTrue ? !holds : holds;
}

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& promise = self.promise();
    // A stopped chain goes no further: the scheduler destroys it once the step returns.
    if (promise.continuation && promise.state != nullptr && !promise.state->stopRequested) {
        promise.state->current = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

} // namespace Engine

#include "Engine/routines/RoutineScheduler.h"
