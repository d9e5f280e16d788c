/*
 * Builds timed coroutines from a few shared loops; the public functions mostly just pick the clock
 * and pass their callables on. Each loop adds the frame time first and then yields, so the frame
 * in which a body starts already counts. Empty callables are skipped while the timing goes on as
 * usual.
 */
#include "ExternalShared/runtime/routines/EnumeratorExtension.h"

#include "Engine/loop/Time.h"

#include <utility>

namespace EnumeratorExtension {

namespace {

float FrameTime(bool scaled) {
    return scaled ? Engine::Time::DeltaTime() : Engine::Time::UnscaledDeltaTime();
}

// Clamp as the period rule needs it: the lower bound wins when the bounds cross.
float ClampPeriod(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// "Not below" rather than "above or equal", so a NaN delay never ends the body.
bool NotBelow(float value, float bound) { return !(value < bound); }

Engine::Routine Repeat(float delay, Action action, bool scaled) {
    float t = 0.0f;
    // Since t goes back to 0 after each call, a positive delay keeps this true until the routine
    // is stopped. With a NaN delay the loop runs on without ever calling the action.
    while (!NotBelow(t, delay)) {
        t += FrameTime(scaled);
        if (t >= delay) {
            if (action) action();
            // With a delay of 0.5 and frames of 0.2 the call comes at 0.6, and the next period
            // starts from 0, not from 0.1.
            t = 0.0f;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine Delayed(float delay, Action action, bool scaled) {
    float t = 0.0f;
    while (!NotBelow(t, delay)) {
        t += FrameTime(scaled);
        co_await Engine::NextFrame{};
    }
    // Reached one step after t passes the delay, whereas Repeat calls in the same step.
    if (action) action();
}

Engine::Routine Periodic(float delay, ProgressAction action, Action endAction, bool scaled) {
    // For a delay of 0 this value goes unused, as the loop is skipped.
    const float inverse = 1.0f / delay;
    float t = 0.0f;
    while (!NotBelow(t, delay)) {
        if (action) action(t * inverse);
        t += FrameTime(scaled);
        co_await Engine::NextFrame{};
    }
    // With a delay of 0.5 and frames of 0.2 the loop reports 0, 0.4 and 0.8. By then t is 0.6,
    // which would give 1.2, so the end value is passed as a constant.
    if (action) action(1.0f);
    if (endAction) endAction();
}

} // namespace

Engine::Routine RepeatScaledEnumerator(float delay, Action action) {
    return Repeat(delay, std::move(action), true);
}

Engine::Routine RepeatUnscaledEnumerator(float delay, Action action) {
    return Repeat(delay, std::move(action), false);
}

Engine::Routine PeriodicAcceleratingEnumerator(float startDelay, float endDelay, float delayDecreasePerCycle,
                                               Action action) {
    float period = startDelay;
    float t = 0.0f;
    while (!NotBelow(t, period)) {
        t += FrameTime(true);
        if (t >= period) {
            if (action) action();
            // From 1 down to 0.25 in steps of 0.3, the periods are 1, 0.7, 0.4 and then 0.25 for
            // good. An end delay of 0 lets the period reach 0, which ends the loop at the next
            // step.
            period = ClampPeriod(period - delayDecreasePerCycle, endDelay, startDelay);
            t = 0.0f;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DelayedActionScaledEnumerator(float delay, Action action) {
    return Delayed(delay, std::move(action), true);
}

Engine::Routine DelayedActionUnscaledEnumerator(float delay, Action action) {
    return Delayed(delay, std::move(action), false);
}

Engine::Routine PeriodicActionScaledEnumerator(float delay, ProgressAction action) {
    return Periodic(delay, std::move(action), nullptr, true);
}

Engine::Routine PeriodicActionUnscaledEnumerator(float delay, ProgressAction action) {
    return Periodic(delay, std::move(action), nullptr, false);
}

Engine::Routine PeriodicActionWithCallbackScaledEnumerator(float delay, ProgressAction action,
                                                           Action endAction) {
    return Periodic(delay, std::move(action), std::move(endAction), true);
}

Engine::Routine PeriodicActionWithCallbackUnscaledEnumerator(float delay, ProgressAction action,
                                                             Action endAction) {
    return Periodic(delay, std::move(action), std::move(endAction), false);
}

} // namespace EnumeratorExtension
