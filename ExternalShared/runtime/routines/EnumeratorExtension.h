#pragma once

#include "Engine/routines/Routine.h"

#include <functional>

// Ready-made routine bodies for a repeat, a delay or a 0-to-1 progress driven by a callable.
// Each returns a body that does nothing until a host starts it; the first step runs inside
// the start call, later steps one frame apart. Each step reads the frame time of its kind
// (scaled or unscaled) at that step. Stopping a body calls nothing.
namespace EnumeratorExtension {

using Action = std::function<void()>;
using ProgressAction = std::function<void(float)>;

// Calls `action` on the first frame at which each period of `delay` is complete (the excess
// is dropped) until stopped; a delay of 0 or less ends at once without a call.
Engine::Routine RepeatScaledEnumerator(float delay, Action action);
Engine::Routine RepeatUnscaledEnumerator(float delay, Action action);

// A repeat whose period starts at `startDelay` and shrinks by `delayDecreasePerCycle` after
// each call, kept between `endDelay` and `startDelay`; ends once the period is 0 or less.
Engine::Routine PeriodicAcceleratingEnumerator(float startDelay, float endDelay, float delayDecreasePerCycle,
                                               Action action);

// Calls `action` once `delay` has passed; at once, inside the start call, for 0 or less.
Engine::Routine DelayedActionScaledEnumerator(float delay, Action action);
Engine::Routine DelayedActionUnscaledEnumerator(float delay, Action action);

// Calls `action` with the progress at the start of each frame (exactly 0 first), then once
// with exactly 1 and ends; a delay of 0 or less gives the single call with 1.
Engine::Routine PeriodicActionScaledEnumerator(float delay, ProgressAction action);
Engine::Routine PeriodicActionUnscaledEnumerator(float delay, ProgressAction action);

// The same, then `endAction` after the call with 1.
Engine::Routine PeriodicActionWithCallbackScaledEnumerator(float delay, ProgressAction action,
                                                           Action endAction);
Engine::Routine PeriodicActionWithCallbackUnscaledEnumerator(float delay, ProgressAction action,
                                                             Action endAction);

} // namespace EnumeratorExtension
