/*
 * Moves an object from its starting local position to a target and back, again and again. Awake
 * notes the start and books Pop by name; CallMethod turns that name into the call, and Pop starts
 * the Move routine when the object is active.
 */
#include "ExternalShared/ui/effects/RepeatMover.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <algorithm>

void RepeatMover::Awake() {
    StartPosition = GetTransform().LocalPosition();
    // A period of 0 would move every frame for ever; there is nothing to repeat then.
    if (RepeatTime > 0.0f) CallRepeating("Pop", RepeatTime, RepeatTime);
}

bool RepeatMover::CallMethod(std::string_view method, const Engine::MethodArgument&) {
    if (method != "Pop") return false;
    Pop();
    return true;
}

void RepeatMover::Pop() {
    if (Owner().ActiveInTree()) StartRoutine(Move());
}

Engine::Routine RepeatMover::Move() {
    float t = 0.0f;
    while (t < 1.0f) {
        // Clamped so that the last step lands exactly on the target. At Speed 2 a way takes half a
        // second.
        t = std::min(1.0f, t + Engine::Time::DeltaTime() * Speed);
        GetTransform().SetLocalPosition(Engine::Vector3::Lerp(StartPosition, TargetPosition, t));
        co_await Engine::NextFrame{};
    }
    float waited = 0.0f;
    while (waited < WaitTime) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::DeltaTime();
    }
    while (t > 0.0f) {
        t = std::max(0.0f, t - Engine::Time::DeltaTime() * Speed);
        GetTransform().SetLocalPosition(Engine::Vector3::Lerp(StartPosition, TargetPosition, t));
        co_await Engine::NextFrame{};
    }
}
