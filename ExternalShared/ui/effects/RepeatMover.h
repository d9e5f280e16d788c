#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/NamedMethods.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

// Moves its object out to TargetPosition and back every RepeatTime seconds of game time.
class RepeatMover : public VexoBehaviour, public Engine::NamedMethods {
public:
    Engine::Vector3 TargetPosition{};
    Engine::FreshOnCopy<Engine::Vector3> StartPosition;
    float RepeatTime = 1.0f;
    float WaitTime = 0.0f;
    float Speed = 1.0f;

    RepeatMover() = default;
    RepeatMover(const RepeatMover&) = default;

    // One movement out and back; only while the object is active.
    void Pop();
    bool CallMethod(std::string_view method, const Engine::MethodArgument& argument) override;

protected:
    void Awake() override;

private:
    Engine::Routine Move();
};
