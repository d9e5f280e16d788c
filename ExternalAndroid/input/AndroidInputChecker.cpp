/*
 * Turns a back key press into a call of one handler shared by all checkers. OnEnable books a
 * persistent update job, OnUpdate runs through the method table, and Logic tests the key and calls
 * the handler.
 */
#include "ExternalAndroid/input/AndroidInputChecker.h"

#include "Engine/input/Input.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::function<void()>& AndroidInputChecker::OnBackButtonPressed() {
    return FrameworkStatics::StateOf<AndroidInputChecker, std::function<void()>>();
}

std::span<const CallbackMethod<AndroidInputChecker>> AndroidInputChecker::CallbackMethods() {
    // OnUpdate sits at index 0, the value of MID_ON_UPDATE. The array is static because the
    // returned span only points to it.
    static const std::array<CallbackMethod<AndroidInputChecker>, 1> methods = {
        CallbackMethod<AndroidInputChecker>(&AndroidInputChecker::OnUpdate,
                                            &AndroidInputChecker::OnUpdateToken)};
    return methods;
}

void AndroidInputChecker::OnEnable() {
    CallbackBehaviour::OnEnable();
    // A token from an earlier enable is cancelled before it is overwritten.
    OnUpdateToken.Cancel();
    OnUpdateToken = CallbackManager::OnUpdatePersistent(this, MID_ON_UPDATE);
}

void AndroidInputChecker::OnUpdate() { Logic(); }

void AndroidInputChecker::Logic() {
    if (!Engine::Input::KeyWentDown(Engine::Key::Escape)) return;
    // A copy: the handler may replace itself (the exit dialog closing).
    const std::function<void()> handler = OnBackButtonPressed();
    if (handler) handler();
}
