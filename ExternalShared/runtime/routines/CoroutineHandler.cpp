/*
 * Gives static code a persistent object to run routines on, and passes engine notifications on as
 * static events. The invokers are created when the singleton finishes initialising and dropped in
 * OnDestroy; Invoke and CancelMethodInvoke forward to them through Instance(). The wait bodies are
 * plain coroutines that can be awaited elsewhere or started here. The events live in framework
 * state rather than in the instance, so subscribing does not need the host.
 */
#include "ExternalShared/runtime/routines/CoroutineHandler.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <stdexcept>
#include <utility>

namespace {

struct HandlerEvents {
    Vexo::Event<> levelWasLoaded;
    Vexo::Event<> applicationQuit;
    Vexo::Event<bool> applicationPause;
    Vexo::Event<> start;
};

HandlerEvents& Events() { return FrameworkStatics::StateOf<CoroutineHandler, HandlerEvents>(); }

float FrameTime(bool ignoreTimeScale) {
    return ignoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
}

bool ClickedThisFrame() {
    return Engine::Input::PointerWentDown() || Engine::Input::KeyWentDown(Engine::Key::Return);
}

} // namespace

Vexo::Event<>& CoroutineHandler::OnLevelWasLoadedEvent() { return Events().levelWasLoaded; }
Vexo::Event<>& CoroutineHandler::OnApplicationQuitEvent() { return Events().applicationQuit; }
Vexo::Event<bool>& CoroutineHandler::OnApplicationPauseEvent() { return Events().applicationPause; }
Vexo::Event<>& CoroutineHandler::OnStart() { return Events().start; }

void CoroutineHandler::Initialize() { Init(); }

void CoroutineHandler::VexoAwake() {
    VexoSingleton<CoroutineHandler>::VexoAwake();
    // An id of 0 means not subscribed, so a repeated awake adds no second handler. The handler
    // captures this, which is why OnDestroy has to remove it.
    if (sceneLoadedSubscription_ == 0) {
        sceneLoadedSubscription_ =
            Engine::Scenes::AddLoadedHandler([this](Engine::Scene, Engine::LoadMode) { OnSceneLoaded(); });
    }
}

void CoroutineHandler::OnSingletonInitComplete() {
    VexoSingleton<CoroutineHandler>::OnSingletonInitComplete();
    unScaledInvoker_ = std::make_unique<UnScaledInvoker>(*this);
    scaledInvoker_ = std::make_unique<ScaledInvoker>(*this);
}

void CoroutineHandler::OnSceneLoaded() {
    // An item that is already due runs inside Refresh, and so before the listeners of the event.
    if (unScaledInvoker_) unScaledInvoker_->Refresh();
    if (scaledInvoker_) scaledInvoker_->Refresh();
    OnLevelWasLoadedEvent().Invoke();
}

void CoroutineHandler::Start() {
    VexoSingleton<CoroutineHandler>::Start();
    OnStart().Invoke();
}

void CoroutineHandler::OnApplicationPause(bool paused) {
    VexoSingleton<CoroutineHandler>::OnApplicationPause(paused);
    OnApplicationPauseEvent().Invoke(paused);
}

void CoroutineHandler::OnApplicationQuit() {
    VexoSingleton<CoroutineHandler>::OnApplicationQuit();
    OnApplicationQuitEvent().Invoke();
}

void CoroutineHandler::OnDestroy() {
    if (sceneLoadedSubscription_ != 0) Engine::Scenes::RemoveLoadedHandler(sceneLoadedSubscription_);
    sceneLoadedSubscription_ = 0;
    // The waits are this component's routines and stop with it.
    unScaledInvoker_.reset();
    scaledInvoker_.reset();
    VexoSingleton<CoroutineHandler>::OnDestroy();
}

void CoroutineHandler::Invoke(Action action, float delay, std::string name, bool unscaled) {
    CoroutineHandler* host = Instance();
    BaseInvoker* invoker = unscaled ? host->UnScaledInvokerOf() : host->ScaledInvokerOf();
    // Until OnSingletonInitComplete has created the invokers there is nothing to queue on, and the
    // action is dropped.
    if (invoker != nullptr) invoker->Add(std::move(action), delay, std::move(name));
}

void CoroutineHandler::CancelMethodInvoke(std::string_view name) {
    if (name.empty()) return;
    CoroutineHandler* host = Instance();
    if (BaseInvoker* invoker = host->UnScaledInvokerOf()) invoker->CancelMethod(name);
    if (BaseInvoker* invoker = host->ScaledInvokerOf()) invoker->CancelMethod(name);
}

Engine::RoutineHandle CoroutineHandler::StartRecorded(Engine::Routine body, Engine::RoutineHandle& record) {
    CoroutineHandler& handler = *Instance();
    Engine::RoutineScheduler& routines = handler.GetHost().Routines();
    record = routines.Create(std::move(body), handler.Id());
    // Launch may run the body to its end and change the record, so the caller gets this copy.
    // Assigning the handle after the launch would bring back a record the body had just cleared.
    const Engine::RoutineHandle handle = record;
    routines.Launch(handle);
    return handle;
}

Engine::RoutineHandle CoroutineHandler::WaitForSeconds(float time, bool ignoreTimeScale) {
    return Instance()->StartRoutine(WaitForSecondsEnumerator(time, ignoreTimeScale));
}

Engine::Routine CoroutineHandler::WaitForSecondsEnumerator(float time, bool ignoreTimeScale) {
    float t = 0.0f;
    while (t < time) {
        t += FrameTime(ignoreTimeScale);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine CoroutineHandler::WaitForSecondsOrClick(float time, bool ignoreTimeScale,
                                                        WaitTest clickAction) {
    float t = 0.0f;
    while (t < time) {
        // Tested before the first wait, so a press in the very frame in which the body starts ends
        // it at once. With a time of 0 or less the test is not called.
        if (clickAction && clickAction(true)) co_return;
        t += FrameTime(ignoreTimeScale);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine CoroutineHandler::WaitForSecondsOrClick(float time, bool ignoreTimeScale) {
    return WaitForSecondsOrClick(time, ignoreTimeScale, [](bool) { return ClickedThisFrame(); });
}

Engine::RoutineHandle CoroutineHandler::WaitForClick() {
    // The predicate answers whether to go on waiting, hence the negation.
    return Instance()->StartRoutine(WaitForActionEnumerator([](bool) { return !ClickedThisFrame(); }));
}

Engine::RoutineHandle CoroutineHandler::WaitForAction(WaitTest waitPredicate, Action onFinishAction) {
    return Instance()->StartRoutine(
        WaitForActionEnumerator(std::move(waitPredicate), std::move(onFinishAction)));
}

Engine::Routine CoroutineHandler::WaitForActionEnumerator(WaitTest waitPredicate, Action onFinishAction) {
    // An empty predicate means no wait: the finish action then runs at the first step.
    while (waitPredicate && waitPredicate(true))
        co_await Engine::NextFrame{};
    if (onFinishAction) onFinishAction();
}

void CoroutineHandler::ThrowException(std::string str) {
    // The throw happens inside the invoker's InvokeFinished, which catches and logs it, so later
    // items still run. The item has no name, so CancelMethodInvoke cannot remove it.
    Invoke([message = std::move(str)] { throw std::runtime_error(message); }, 1.0f, {}, true);
}
