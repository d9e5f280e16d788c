#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

// Wanders slowly round the place it was made at, within Radius, on game time.
class UISweeping : public VexoBehaviour {
public:
    float Radius = 0.5f;
    float Speed = 3.0f;

    UISweeping() = default;
    UISweeping(const UISweeping& other) : VexoBehaviour(other), Radius(other.Radius), Speed(other.Speed) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Sweep();

    Engine::Vector2 initPos{};
    Engine::Vector2 endPos{};
    float t = 0.0f;
    Engine::RoutineHandle running;
};
