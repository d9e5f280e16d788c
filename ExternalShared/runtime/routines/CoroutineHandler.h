#pragma once

#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/routines/BaseInvoker.h"
#include "ExternalShared/runtime/routines/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The persistent object that hosts the framework's multi-frame routines, so they survive
// scene changes, and the hub that turns the engine's application and scene notifications
// into static events. It owns the two invokers of named delayed actions. Other code starts
// and stops its routines with the engine's routine operations on Instance().
class CoroutineHandler : public VexoSingleton<CoroutineHandler> {
public:
    static constexpr std::string_view TypeName = "CoroutineHandler";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.DontDestroyOnLoad = true};

    using WaitTest = std::function<bool(bool)>;
    using Action = std::function<void()>;

    // Raised after every single or additive scene load, once both invokers restarted their waits.
    static Vexo::Event<>& OnLevelWasLoadedEvent();
    static Vexo::Event<>& OnApplicationQuitEvent();
    static Vexo::Event<bool>& OnApplicationPauseEvent();
    // Raised when the host starts (its first frame).
    static Vexo::Event<>& OnStart();

    // Start-up entry, after the first scene has loaded: makes sure the host exists.
    static void Initialize();

    // Adds the action to the real-time invoker (or to the game-time one when `unscaled` is
    // false). A delay of 0 on an empty invoker runs the action before this returns.
    static void Invoke(Action action, float delay, std::string name = {}, bool unscaled = true);
    // Removes every item of that name from both invokers; nothing for an empty name, so
    // unnamed items cannot be cancelled.
    static void CancelMethodInvoke(std::string_view name);

    // Starts WaitForSecondsEnumerator on the host, for another routine to wait on.
    static Engine::RoutineHandle WaitForSeconds(float time, bool ignoreTimeScale);
    // Ends once `time` seconds of frame time (unscaled when `ignoreTimeScale`) have passed;
    // at its first step for 0 or less.
    static Engine::Routine WaitForSecondsEnumerator(float time, bool ignoreTimeScale);
    // The same, but also ends at a step at which `clickAction(true)` answers true (tested after
    // the time, before the frame time is added).
    static Engine::Routine WaitForSecondsOrClick(float time, bool ignoreTimeScale, WaitTest clickAction);
    // With the default click: the primary pointer button or the Return key went down this frame.
    static Engine::Routine WaitForSecondsOrClick(float time, bool ignoreTimeScale);
    // Starts a wait for the next pointer press or Return key.
    static Engine::RoutineHandle WaitForClick();
    static Engine::RoutineHandle WaitForAction(WaitTest waitPredicate, Action onFinishAction);
    // Waits while `waitPredicate(true)` answers true, tested from the first step on, then
    // calls `onFinishAction` when given.
    static Engine::Routine WaitForActionEnumerator(WaitTest waitPredicate, Action onFinishAction = nullptr);

    // An error carrying `str` surfaces in the log about one real second later, outside the
    // caller's stack.
    static void ThrowException(std::string str);

    // Starts a routine on the host, recording its handle in `record` before the first step
    // runs, so that step may clear or replace the record.
    static Engine::RoutineHandle StartRecorded(Engine::Routine body, Engine::RoutineHandle& record);

    BaseInvoker* UnScaledInvokerOf() const { return unScaledInvoker_.get(); }
    BaseInvoker* ScaledInvokerOf() const { return scaledInvoker_.get(); }

    void VexoAwake() override;
    void OnSingletonInitComplete() override;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();

    std::unique_ptr<UnScaledInvoker> unScaledInvoker_;
    std::unique_ptr<ScaledInvoker> scaledInvoker_;
    int sceneLoadedSubscription_ = 0;
};
