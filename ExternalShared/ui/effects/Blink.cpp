/*
 * Switches a renderer's alpha through a chain of delayed callbacks. Enabled applies a phase and
 * schedules OnBlink after a random time from that phase's range, and OnBlink calls Enabled with
 * the opposite value. Enabling the object begins with the visible phase.
 */
#include "ExternalShared/ui/effects/Blink.h"

#include "Engine/core/Random.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<Blink>> Blink::CallbackMethods() {
    static const std::array<CallbackMethod<Blink>, 1> methods = {
        CallbackMethod<Blink>(&Blink::OnBlink, &Blink::OnBlinkToken)};
    return methods;
}

void Blink::Awake() {
    // A template that names no renderer blinks the object's own.
    if (!CanvasRenderer) CanvasRenderer = GetComponent<Engine::SurfaceRenderer>();
}

void Blink::OnEnable() {
    CallbackBehaviour::OnEnable();
    Enabled(true);
}

void Blink::Enabled(bool value) {
    isEnabled = value;
    if (Engine::SurfaceRenderer* renderer = CanvasRenderer.Get()) renderer->SetAlpha(value ? 1.0f : 0.0f);
    const Engine::Vector2 range = value ? OnRange : OffRange;
    // Enabled can also be called in the middle of a phase; without the cancel the older callback
    // could still fire and cut the new phase short.
    OnBlinkToken.Cancel();
    OnBlinkToken =
        CallbackManager::DelayedCallback(this, MID_ON_BLINK, Engine::Random::Range(range.x, range.y), Unscaled);
}

void Blink::OnBlink() { Enabled(!isEnabled); }
