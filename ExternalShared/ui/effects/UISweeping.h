#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

// Wanders slowly round the place it was made at, within Radius, on game time.
class UISweeping : public VexoBehaviour {
public:
    float Radius = 0.5f;
    float Speed = 3.0f;

    UISweeping() = default;
    UISweeping(const UISweeping&) = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Sweep();

    Engine::FreshOnCopy<Engine::Vector2> initPos;
    Engine::FreshOnCopy<Engine::Vector2> endPos;
    Engine::FreshOnCopy<float> t;
    Engine::FreshOnCopy<Engine::RoutineHandle> running;
};
