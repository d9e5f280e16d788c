#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ClipAnimation.h"

// Loops its object's default clip on unscaled time, so it moves on in a paused game.
class AnimationPlayer : public Engine::Behaviour {
public:
    AnimationPlayer() = default;
    AnimationPlayer(const AnimationPlayer& other) : Behaviour(other) {}

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::ClipAnimation> m_animation;
    std::string stateName;
};
