#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>

// A transparency that swings between 1 and TargetAlpha, each half-swing taking a freshly
// drawn duration; alpha 0 when disabled.
class UIAlphaPulsing : public CallbackManagement::CallbackBehaviour<UIAlphaPulsing, Engine::Behaviour> {
public:
    static constexpr int MID_ON_UPDATE = 0;

    float TargetAlpha = 0.0f;
    bool RandomDuration = true;
    float Duration = 0.5f;
    bool Unscaled = false;
    CallbackManagement::JobCancellationToken OnUpdateToken;

    UIAlphaPulsing() = default;
    UIAlphaPulsing(const UIAlphaPulsing& other);

    void SetDuration();
    void SetAlpha(float value);
    float Alpha() const { return alpha; }
    void OnUpdate(float time);
    static std::span<const CallbackManagement::CallbackMethod<UIAlphaPulsing>> CallbackMethods();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    void Cache();

    Engine::Ref<Engine::SurfaceRenderer> canvasRenderer;
    bool cacheReady = false;
    float t = 0.0f;
    float multiplier = 1.0f;
    float durationNormalized = 1.0f;
    float alpha = 1.0f;
};
