/*
 * Keeps the graphic, its colour and the phase of a blink between updates.
 */
#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Visual.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

// Blinks its graphic's transparency as abs(sin(t)), the colour kept, on game time.
class UIFlashing : public VexoBehaviour {
public:
    // In radians per second: a blink lasts pi / Speed, about 1.05 seconds at 3.
    float Speed = 3.0f;

    UIFlashing() = default;
    UIFlashing(const UIFlashing&) = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::FreshOnCopy<Engine::Ref<Engine::Visual>> graphic;
    // Written back whole by Update, over colours set elsewhere.
    Engine::FreshOnCopy<Engine::Color, &Engine::Color::White> color;
    Engine::FreshOnCopy<float> time;
};
