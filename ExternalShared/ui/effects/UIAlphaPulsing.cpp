/*
 * Swings an alpha value back and forth through a per-frame callback. OnEnable rewinds the swing,
 * draws a duration and books OnUpdate, which moves t by the frame time, writes the alpha and turns
 * round at either end. SetAlpha passes the value to the image or the renderer found by Cache.
 */
#include "ExternalShared/ui/effects/UIAlphaPulsing.h"

#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <algorithm>
#include <array>

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<UIAlphaPulsing>> UIAlphaPulsing::CallbackMethods() {
    static const std::array<CallbackMethod<UIAlphaPulsing>, 1> methods = {
        CallbackMethod<UIAlphaPulsing>(&UIAlphaPulsing::OnUpdate, &UIAlphaPulsing::OnUpdateToken)};
    return methods;
}

void UIAlphaPulsing::Cache() {
    if (cacheReady) return;
    canvasRenderer = GetComponent<Engine::SurfaceRenderer>();
    cachedRuntimeImage = GetComponent<Vexo::UI::RuntimeImage>();
    hasRuntimeImage = static_cast<bool>(cachedRuntimeImage);
    cacheReady = true;
}

void UIAlphaPulsing::Awake() { Cache(); }

void UIAlphaPulsing::SetDuration() {
    const float duration = RandomDuration ? Engine::Random::Range(0.2f, 0.7f) : Duration;
    // A zero duration would swing infinitely fast; it flips once a frame instead.
    durationNormalized = duration > 0.0f ? 1.0f / duration : 1e9f;
}

void UIAlphaPulsing::SetAlpha(float value) {
    // May be called before Awake, so the components are looked up here if need be.
    Cache();
    if (Vexo::UI::RuntimeImage* image = hasRuntimeImage ? cachedRuntimeImage.Get() : nullptr) {
        image->SetAlpha(value);
    } else if (Engine::SurfaceRenderer* renderer = canvasRenderer.Get()) {
        renderer->SetAlpha(value);
    }
}

void UIAlphaPulsing::OnEnable() {
    CallbackBehaviour::OnEnable();
    t = 0.0f;
    multiplier = 1.0f;
    SetDuration();
    OnUpdateToken.Cancel();
    OnUpdateToken = CallbackManager::OnUpdate(this, MID_ON_UPDATE, Unscaled);
}

void UIAlphaPulsing::OnDisablePartial() { SetAlpha(0.0f); }

void UIAlphaPulsing::OnUpdate(float time) {
    // A duration of 0.5 gives a rate of 2, so a frame of 0.1 s moves t by 0.2.
    t += durationNormalized * time * multiplier;
    alpha = Engine::Math::Lerp(1.0f, TargetAlpha, t);
    SetAlpha(alpha);
    if (t > 1.0f || t < 0.0f) {
        multiplier = -multiplier;
        SetDuration();
        // Without the clamp, a t of 1.3 followed by a small step back to 1.2 would still count as
        // past the end and turn round again.
        t = std::clamp(t.Value(), 0.0f, 1.0f);
    }
}
