/*
 * Holds the settings and state of an alpha swing. The direction lives in multiplier, the pace in
 * durationNormalized and the place in t, so turning round at an end needs just a change of sign
 * and a new pace.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "ExternalShared/ui/image/RuntimeImage.h"

#include <span>

// A transparency (of the object's runtime image, else of its renderer) that swings between 1
// and TargetAlpha, each half-swing taking a freshly drawn duration; alpha 0 when disabled.
class UIAlphaPulsing : public CallbackManagement::CallbackBehaviour<UIAlphaPulsing, Engine::Behaviour> {
public:
    // Also the position of OnUpdate in the array that CallbackMethods returns.
    static constexpr int MID_ON_UPDATE = 0;

    float TargetAlpha = 0.0f;
    bool RandomDuration = true;
    // Used when RandomDuration is off; otherwise 0.2 to 0.7 seconds are drawn.
    float Duration = 0.5f;
    // Read on enabling, so a change takes effect at the next one.
    bool Unscaled = false;
    CallbackManagement::JobCancellationToken OnUpdateToken;

    UIAlphaPulsing() = default;
    UIAlphaPulsing(const UIAlphaPulsing&) = default;

    void SetDuration();
    void SetAlpha(float value);
    // The last value worked out by OnUpdate; a direct SetAlpha does not change it.
    float Alpha() const { return alpha; }
    void OnUpdate(float time);
    static std::span<const CallbackManagement::CallbackMethod<UIAlphaPulsing>> CallbackMethods();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    void Cache();

    Engine::FreshOnCopy<Engine::Ref<Engine::SurfaceRenderer>> canvasRenderer;
    Engine::FreshOnCopy<Engine::Ref<Vexo::UI::RuntimeImage>> cachedRuntimeImage;
    Engine::FreshOnCopy<bool> hasRuntimeImage;
    Engine::FreshOnCopy<bool> cacheReady;
    Engine::FreshOnCopy<float> t;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 1>> multiplier;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 1>> durationNormalized;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 1>> alpha;
};
