#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>

// A breathing scale between (1 - Amp) and (1 + Amp) of the scale it was made with; x and y
// alike, z 1. With CanCanvasOverride it runs only while its groups let it be used.
class UIPulsing : public CallbackManagement::CallbackBehaviour<UIPulsing, Engine::Behaviour>,
                  public Engine::RectWatcher {
public:
    static constexpr int MID_ON_UPDATE = 0;

    float Amp = 0.05f;
    float Speed = 3.0f;
    bool Unscaled = false;
    bool CanCanvasOverride = false;
    CallbackManagement::JobCancellationToken OnUpdateToken;

    UIPulsing() = default;
    UIPulsing(const UIPulsing&) = default;

    void OnUpdate(float time);
    void OnGroupsChanged() override;
    static std::span<const CallbackManagement::CallbackMethod<UIPulsing>> CallbackMethods();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::FreshOnCopy<Engine::Vector2, &Engine::WholeValue<Engine::Vector2, 1, 1>> OriginalSize;
    Engine::FreshOnCopy<Engine::Vector2, &Engine::WholeValue<Engine::Vector2, 1, 1>> FromSize;
    Engine::FreshOnCopy<Engine::Vector2, &Engine::WholeValue<Engine::Vector2, 1, 1>> ToSize;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> size;
};
