#pragma once

#include "Engine/objects/Component.h"

namespace Engine {
class StateAnimator;
}

namespace Quabb {

// Rides on a map button's lock: each time the lock leaves a state it picks the next idle
// variant, and when the opening leaves the machine it tells the button.
class LockIdleStateMachine : public Engine::Component {
public:
    static int IdleHash();

    LockIdleStateMachine() = default;
    LockIdleStateMachine(const LockIdleStateMachine& other) = default;

    void OnStateExit(Engine::StateAnimator& animator);
    void OnStateMachineExit(Engine::StateAnimator& animator);
    void OnStateEnter(Engine::StateAnimator&) {}
    void OnStateUpdate(Engine::StateAnimator&) {}
};

} // namespace Quabb
