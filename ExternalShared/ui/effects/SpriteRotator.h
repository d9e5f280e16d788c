#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/NamedMethods.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

#include <vector>

// Shows its sprites one after another on a sprite drawer, one every Delay seconds of game time.
class SpriteRotator : public BaseBehaviour, public Engine::NamedMethods {
public:
    std::vector<Engine::Ref<Engine::Sprite>> Sprites;
    Engine::Ref<Engine::SpriteDrawer> SRenderer;
    float Delay = 1.0f;

    SpriteRotator() = default;
    SpriteRotator(const SpriteRotator&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    void ChangeSprite();
    bool CallMethod(std::string_view method, const Engine::MethodArgument& argument) override;

protected:
    void Awake() override;

private:
    Engine::FreshOnCopy<std::size_t> currentIndex;
};
