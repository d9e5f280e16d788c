/*
 * Drives a graphic's alpha from a sine of running time; Awake keeps its colour and OnEnable
 * restarts the blink from transparent.
 */
#include "ExternalShared/ui/effects/UIFlashing.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"

#include <cmath>

void UIFlashing::Awake() {
    VexoBehaviour::Awake();
    graphic = GetComponent<Engine::Visual>();
    if (Engine::Visual* visual = graphic.Get()) color = visual->GetColor();
}

void UIFlashing::OnEnable() {
    VexoBehaviour::OnEnable();
    time = 0.0f;
    color.a = 0.0f;
    if (Engine::Visual* visual = graphic.Get()) visual->SetColor(color);
}

void UIFlashing::Update() {
    color.a = std::fabs(std::sin(time));
    if (Engine::Visual* visual = graphic.Get()) visual->SetColor(color);
    // Advanced after drawing, so the first update after enabling still shows alpha 0.
    time += Engine::Time::DeltaTime() * Speed;
}
