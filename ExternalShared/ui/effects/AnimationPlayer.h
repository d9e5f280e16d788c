#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ClipAnimation.h"

// Loops its object's default clip on unscaled time, so it moves on in a paused game.
class AnimationPlayer : public Engine::Behaviour {
public:
    AnimationPlayer() = default;
    AnimationPlayer(const AnimationPlayer&) = default;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::FreshOnCopy<Engine::Ref<Engine::ClipAnimation>> m_animation;
    Engine::FreshOnCopy<std::string> stateName;
};
