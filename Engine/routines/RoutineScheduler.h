#pragma once

#include "Engine/routines/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Runs routines: the first step inside Start, later steps from the host's fixed steps and
// frame pass, in start order. One per host; everything on the main thread.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step before it returns. `owner` is an opaque key of the hosting
    // component (0 = none). An empty body gives an empty handle.
    RoutineHandle Start(Routine body, std::uint64_t owner = 0);

    // Two-phase start: Create registers the routine without running anything, so the caller
    // can keep the handle before the first step (which may stop or replace it) runs; Launch
    // then runs that first step. Launching twice, or after a stop, does nothing.
    RoutineHandle Create(Routine body, std::uint64_t owner = 0);
    void Launch(const RoutineHandle& handle);

    // Ends the routine and its nested bodies. No-op when ended, empty or not ours. Safe from
    // inside the routine's own step: nothing more of it runs once that step is back here.
    void Stop(const RoutineHandle& handle);
    void StopOwnedBy(std::uint64_t owner);
    void StopAll();

    // Resumes the routines waiting for a fixed step.
    void RunFixedStep();
    // Resumes routines waiting a frame, on a wait object or condition, on an ended routine or
    // on a finished operation, in start order. Routines started during the pass get their
    // next step in the next frame's pass.
    void RunFramePass();

    // Routines still running.
    std::size_t Count() const { return running_; }
    std::size_t CountOwnedBy(std::uint64_t owner) const;
    // A routine step (or a pass) is on the stack: what it destroys must stay in memory
    // until it is back, since the step may still touch its own component.
    bool Busy() const { return depth_ != 0; }

private:
    using StatePtr = std::shared_ptr<detail::RoutineState>;

    bool Owns(const RoutineHandle& handle) const;
    template <class Predicate>
    void StopWhere(Predicate matches);
    bool IsReady(detail::RoutineState& state, bool fixedStep);
    void Resume(detail::RoutineState& state);
    void AfterStep(detail::RoutineState& state);
    void End(detail::RoutineState& state);
    void DestroyFrame(detail::RoutineState& state);
    void Compact();

    std::vector<StatePtr> routines_; // start order; ended ones removed between passes
    std::uint64_t nextSequence_ = 1;
    std::size_t running_ = 0;
    int depth_ = 0; // steps and passes on the stack; compaction waits until it is 0
};

} // namespace Engine
