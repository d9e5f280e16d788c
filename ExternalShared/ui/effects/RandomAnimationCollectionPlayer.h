/*
 * Declares a component that chains random clips through delayed calls to itself by name.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/NamedMethods.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ClipAnimation.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <string>
#include <vector>

// Cross-fades its animation player from one random clip to the next, for ever.
class RandomAnimationCollectionPlayer : public VexoBehaviour, public Engine::NamedMethods {
public:
    RandomAnimationCollectionPlayer() = default;
    RandomAnimationCollectionPlayer(const RandomAnimationCollectionPlayer&) = default;

    void PlayRandom();
    // Answers only to "PlayRandom", the name the delayed call uses; the two strings must stay
    // equal or the chain ends after the first clip.
    bool CallMethod(std::string_view method, const Engine::MethodArgument& argument) override;

    const std::vector<std::string>& Names() const { return animNames; }

protected:
    void Start() override;

private:
    Engine::FreshOnCopy<Engine::Ref<Engine::ClipAnimation>> animation;
    // Filled in Start, so clips added to the player later are not drawn.
    Engine::FreshOnCopy<std::vector<std::string>> animNames;
};
