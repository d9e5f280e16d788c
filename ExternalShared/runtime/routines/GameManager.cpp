/*
 * Controls the game's time scale as a product of keyed factors, so that pause, slow motion and
 * other effects can overlap and each withdraw its own factor. Every change to a factor goes
 * through UpdateTimeScale, which hands the product to the host. Pause fades and factor lerps are
 * driven by CallbackManager, which reports back through OnCallback, while slow motion and the
 * frame timers are coroutines on CoroutineHandler. Factors, lerp settings and events sit in shared
 * static state; the instance holds the tokens of the running callbacks.
 */
#include "ExternalShared/runtime/routines/GameManager.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"

#include <algorithm>
#include <utility>

using CallbackManagement::CallbackManager;

namespace {

// These keys share one table with the callers' own. IsPaused looks for the key alone, so any
// factor stored under 0 counts as a pause, whatever its value.
constexpr int MODIFIER_PAUSE = 0;
constexpr int MODIFIER_BULLET_TIME = -1;

struct TimeState {
    GameManager::Factors factors;
    int LerpTimeID = 0;
    float LerpTimeFrom = 0.0f;
    float LerpTimeTo = 0.0f;
    GameManager::Callback LerpTimeFinishAction;
    Engine::RoutineHandle bulletCoroutine;
    std::function<bool()> saveAll;

    Vexo::Event<> onPause;
    Vexo::Event<> onResume;
    Vexo::Event<> onLevelLoadStarted;
    Vexo::Event<> onBeforeLevelLoaded;
    Vexo::Event<int> onSceneUnloaded;
    Vexo::Event<int> onSceneLoaded;
    Vexo::Event<int> onSceneActivated;
};

TimeState& State() { return FrameworkStatics::StateOf<GameManager, TimeState>(); }

} // namespace

// ---- time-scale factors

void GameManager::AddTimeScaleModifier(int key, float value) {
    State().factors.Set(key, value);
    UpdateTimeScale();
}

void GameManager::ChangeTimeScaleModifier(int key, float value) { AddTimeScaleModifier(key, value); }

void GameManager::RemoveTimeScaleModifier(int key) {
    State().factors.Remove(key);
    UpdateTimeScale();
}

bool GameManager::GetTimeScaleModifier(int key, bool& hasValue, float& value) {
    const float* found = State().factors.Find(key);
    // Tells a missing factor from a stored 0, since value is 0 in both cases.
    hasValue = found != nullptr;
    value = found ? *found : 0.0f;
    return hasValue;
}

float GameManager::CurrentTimeScale() {
    float product = 1.0f;
    for (const auto& [key, factor] : State().factors)
        product *= factor;
    return product;
}

void GameManager::UpdateTimeScale(float mod) {
    // With mod 1 and factors 0.5 and 0.4 the scale is 0.2. A pause factor of 0 makes it 0 without
    // touching the others, so lifting the pause brings 0.2 back.
    float scale = mod;
    for (const auto& [key, factor] : State().factors)
        scale *= factor;
    if (Engine::Host* host = Engine::Host::CurrentOrNull()) host->SetTimeScale(scale);
}

const GameManager::Factors& GameManager::TimeScaleModifiers() { return State().factors; }

// ---- pause and frame time

bool GameManager::IsPaused() { return State().factors.Contains(MODIFIER_PAUSE); }

float GameManager::RealUnscaledDeltaTime() {
    // Holds during a resume fade as well, because the pause factor stays in the table until the
    // fade ends. Slow motion and the unscaled timers stand still for that long.
    if (IsPaused()) return 0.0f;
    const Engine::Host* host = Engine::Host::CurrentOrNull();
    return host ? host->UnscaledDeltaTime() : 0.0f;
}

float GameManager::ConvertTimeScaleToFixeDeltaTime() {
    const Engine::Host* host = Engine::Host::CurrentOrNull();
    // A scale of 1 gives 0.02 and 0.5 gives 0.01; without a host the scale counts as 1.
    return (host ? host->TimeScale() : 1.0f) / 50.0f;
}

void GameManager::Pause() {
    GameManager& instance = Instance();
    if (IsPaused()) {
        // Paused and staying so, unless a resume fade is lifting the pause: then stop it.
        if (!instance.SetPauseModifierToken.IsRunning()) return;
        // Resume raised OnResume when it began the fade, so the code goes on and raises OnPause
        // again to match.
        instance.SetPauseModifierToken.Cancel();
    }
    AddTimeScaleModifier(MODIFIER_PAUSE, 0.0f);
    State().onPause.Invoke();
}

void GameManager::Resume(float time) {
    if (!IsPaused()) return;
    GameManager& instance = Instance();
    // Either way a running fade stops: left alone it would write the pause factor back.
    instance.SetPauseModifierToken.Cancel();
    // Only negative infinity (or NaN) lifts the pause at once; a time of 0 still goes through the
    // callback.
    if (time > -std::numeric_limits<float>::infinity()) {
        instance.SetPauseModifierToken = CallbackManager::PeriodicCallbackPersistent(
            &instance, MID_SET_PAUSE_MODIFIER, MID_ON_PAUSE_MODIFIER_END, time, true,
            CallbackManager::RUNNER_TYPE_UPDATE);
    } else {
        RemoveTimeScaleModifier(MODIFIER_PAUSE);
    }
    // Does not wait for the fade to end, so a listener can still find IsPaused true.
    State().onResume.Invoke();
}

void GameManager::LerpTimeModifier(int id, float from, float to, float delay, Callback onFinish) {
    TimeState& state = State();
    GameManager& instance = Instance();
    // OnCallback receives just a method id and a time, so the rest of the lerp is kept here. There
    // is one set of it: a new lerp replaces the one before, whose factor stays at its last value.
    // Nothing removes the factor at the end either; that is left to the caller.
    state.LerpTimeID = id;
    state.LerpTimeFrom = from;
    state.LerpTimeTo = to;
    instance.LerpTimeInternalToken.Cancel();
    if (onFinish) {
        state.LerpTimeFinishAction = std::move(onFinish);
        instance.LerpTimeInternalToken = CallbackManager::PeriodicCallbackPersistent(
            &instance, MID_LERP_TIME_INTERNAL, MID_ON_LERP_TIME_END, delay, true,
            CallbackManager::RUNNER_TYPE_UPDATE);
    } else {
        state.LerpTimeFinishAction = nullptr;
        instance.LerpTimeInternalToken = CallbackManager::PeriodicCallbackPersistent(
            &instance, MID_LERP_TIME_INTERNAL, delay, true, CallbackManager::RUNNER_TYPE_UPDATE);
    }
}

// ---- slow motion

void GameManager::BulletTime(float scale, float fadeDuration, float duration, TimeCallback action,
                             Callback onFinish) {
    TimeState& state = State();
    float startScale = 1.0f;
    bool has = false;
    float current = 0.0f;
    if (GetTimeScaleModifier(MODIFIER_BULLET_TIME, has, current)) {
        // A new slow motion takes over from the current factor, so one called at 0.4 fades on from
        // 0.4 instead of jumping to 1.
        startScale = current;
        RemoveTimeScaleModifier(MODIFIER_BULLET_TIME);
    }
    // The onFinish of the routine stopped here is not called.
    if (state.bulletCoroutine.IsRunning()) Engine::Host::Current().Routines().Stop(state.bulletCoroutine);
    state.bulletCoroutine = {};
    CoroutineHandler::StartRecorded(
        BulletTimeRoutine(scale, fadeDuration, duration, startScale, std::move(action), std::move(onFinish)),
        state.bulletCoroutine);
}

void GameManager::BulletTime(float scale, float fadeDuration, TimeCallback action, Callback onFinish) {
    // A negative duration means no way back: the routine ends after the fade and leaves the factor
    // at its target.
    BulletTime(scale, fadeDuration, -1.0f, std::move(action), std::move(onFinish));
}

Engine::Routine GameManager::BulletTimeRoutine(float scale, float fadeDuration, float duration,
                                               float startScale, TimeCallback action, Callback onFinish) {
    const float target = Engine::Math::ClampUnit(scale);
    float elapsed = 0.0f;
    // The captured references point into the coroutine's own frame, so they stay valid across the
    // waits.
    auto set = [&action, &elapsed](float value) {
        ChangeTimeScaleModifier(MODIFIER_BULLET_TIME, value);
        if (action) action(elapsed);
    };
    auto finish = [&onFinish] {
        // Cleared before the callback, because onFinish may start another slow motion whose handle
        // must stay recorded.
        State().bulletCoroutine = {};
        if (onFinish) onFinish();
    };
    AddTimeScaleModifier(MODIFIER_BULLET_TIME, startScale);
    // elapsed includes the fade in, so the hold ends one fade before duration. With a duration of
    // 3 and a fade of 0.5, it holds until 2.5 and is back at about 3. With a duration of 0.8 the
    // hold is skipped and the whole takes about 1.
    const float waitDelay = std::max(0.0f, duration - fadeDuration);

    while (elapsed < fadeDuration) {
        // Adds 0 while paused, so the fade waits although the action is still called. From 1 to
        // 0.2 over 0.5 seconds, an elapsed time of 0.25 gives 0.6.
        elapsed += RealUnscaledDeltaTime();
        set(startScale + (target - startScale) * Engine::Math::ClampUnit(elapsed / fadeDuration));
        co_await Engine::NextFrame{};
    }
    set(target);
    if (duration < 0.0f) {
        finish();
        co_return;
    }
    while (elapsed < waitDelay) {
        elapsed += RealUnscaledDeltaTime();
        if (action) action(elapsed);
        co_await Engine::NextFrame{};
    }
    for (float t = 0.0f; t < fadeDuration;) {
        // Read once, so the fade's own clock and the total passed to the action advance by the
        // same amount.
        const float dt = RealUnscaledDeltaTime();
        t += dt;
        elapsed += dt;
        set(target + (1.0f - target) * Engine::Math::ClampUnit(t / fadeDuration));
        co_await Engine::NextFrame{};
    }
    // Removed rather than left at 1, so the next BulletTime finds no factor and starts from 1.
    RemoveTimeScaleModifier(MODIFIER_BULLET_TIME);
    if (action) action(elapsed);
    finish();
}

// ---- timers

Engine::Routine GameManager::FrameRoutine(float duration, TimeCallback action, bool scaled) {
    float t = 0.0f;
    while (t < duration) {
        // The action can see a value past the end: with a duration of 1 and frames of 0.4 it gets
        // 0.4, 0.8, 1.2 and then exactly 1.
        t += scaled ? Engine::Time::DeltaTime() : RealUnscaledDeltaTime();
        if (action) action(t);
        co_await Engine::NextFrame{};
    }
    if (action) action(duration);
}

Engine::Routine GameManager::BackwardFrameRoutine(float duration, TimeCallback action) {
    float t = duration;
    while (t > 0.0f) {
        // Counts down in the same way: from 1 with frames of 0.4 it reports 0.6, 0.2, -0.2 and
        // then exactly 0.
        t -= RealUnscaledDeltaTime();
        if (action) action(t);
        co_await Engine::NextFrame{};
    }
    if (action) action(0.0f);
}

Engine::RoutineHandle GameManager::FrameEnumerator(float duration, TimeCallback action) {
    return CoroutineHandler::Instance()->StartRoutine(FrameRoutine(duration, std::move(action), false));
}

Engine::RoutineHandle GameManager::ScaledFrameEnumerator(float duration, TimeCallback action) {
    return CoroutineHandler::Instance()->StartRoutine(FrameRoutine(duration, std::move(action), true));
}

Engine::RoutineHandle GameManager::BackwardFrameEnumerator(float duration, TimeCallback action) {
    return CoroutineHandler::Instance()->StartRoutine(BackwardFrameRoutine(duration, std::move(action)));
}

void GameManager::SetDefault() {
    // Cancelled before the factors are cleared, or the fade would write the pause factor back. A
    // pause that ends here raises no OnResume.
    Instance().SetPauseModifierToken.Cancel();
    if (Engine::Host* host = Engine::Host::CurrentOrNull()) host->SetTimeScale(1.0f);
    State().factors.Clear();
    UpdateTimeScale();
}

// ---- level service

void GameManager::BetweenSceneLoad(bool saveStorageManager) {
    // Listeners run before the save, so what they change can still be stored. The time reset comes
    // last and also clears factors they set.
    HandleInterfaces();
    TimeState& state = State();
    if (saveStorageManager && state.saveAll) state.saveAll();
    // Not awaited; there is no collector to run after it.
    Engine::Resources::ReleaseUnused();
    SetDefault();
}

void GameManager::HandleInterfaces() {
    if (State().onBeforeLevelLoaded.HasHandlers()) State().onBeforeLevelLoaded.Invoke();
}

void GameManager::OnSceneUnloaded(int sceneIndex) { State().onSceneUnloaded.Invoke(sceneIndex); }
void GameManager::OnSceneLoaded(int sceneIndex) { State().onSceneLoaded.Invoke(sceneIndex); }
void GameManager::OnSceneActivated(int buildIndex) { State().onSceneActivated.Invoke(buildIndex); }

void GameManager::Init() { (void)State(); }

// Supplied from outside, so this code needs no storage type; while it is unset, BetweenSceneLoad
// skips the save.
void GameManager::SetStorageSaveAll(std::function<bool()> saveAll) { State().saveAll = std::move(saveAll); }

Vexo::Event<>& GameManager::OnPause() { return State().onPause; }
Vexo::Event<>& GameManager::OnResume() { return State().onResume; }
Vexo::Event<>& GameManager::OnLevelLoadStarted() { return State().onLevelLoadStarted; }
Vexo::Event<>& GameManager::OnBeforeLevelLoaded() { return State().onBeforeLevelLoaded; }
Vexo::Event<int>& GameManager::OnSceneUnloadedListeners() { return State().onSceneUnloaded; }
Vexo::Event<int>& GameManager::OnSceneLoadedListeners() { return State().onSceneLoaded; }
Vexo::Event<int>& GameManager::OnSceneActivatedListeners() { return State().onSceneActivated; }

// ---- instance

void GameManager::OnCallback(int methodID, float time) {
    // The ids are those given to PeriodicCallbackPersistent. The end ids ignore the time, and an
    // unknown id does nothing.
    switch (methodID) {
    case MID_LERP_TIME_INTERNAL:
        LerpTimeInternal(time);
        break;
    case MID_ON_LERP_TIME_END:
        OnLerpTimeEnd();
        break;
    case MID_SET_PAUSE_MODIFIER:
        SetPauseModifier(time);
        break;
    case MID_ON_PAUSE_MODIFIER_END:
        OnPauseModifierEnd();
        break;
    default:
        break;
    }
}

void GameManager::FreeTokens() {
    // Stops the callbacks only; the factors they wrote stay in the table.
    LerpTimeInternalToken.Cancel();
    SetPauseModifierToken.Cancel();
}

void GameManager::LerpTimeInternal(float progress) {
    const TimeState& state = State();
    // From 1 to 0.2, a progress of 0.5 sets the factor to 0.6.
    ChangeTimeScaleModifier(state.LerpTimeID,
                            Engine::Math::Lerp(state.LerpTimeFrom, state.LerpTimeTo, progress));
}

void GameManager::OnLerpTimeEnd() {
    if (State().LerpTimeFinishAction) State().LerpTimeFinishAction();
}

// The progress itself is the factor: at 0.25, next to another factor of 0.5, the scale is 0.125.
void GameManager::SetPauseModifier(float progress) { ChangeTimeScaleModifier(MODIFIER_PAUSE, progress); }

// Only now does IsPaused turn false and RealUnscaledDeltaTime start to count again.
void GameManager::OnPauseModifierEnd() { RemoveTimeScaleModifier(MODIFIER_PAUSE); }
