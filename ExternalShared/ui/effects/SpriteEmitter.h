#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/NamedMethods.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Sprite.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

#include <vector>

// A light particle effect of sprites: emits one every EmissionRate seconds of game time from a
// box around itself, moves them by EmissionDirection, and reuses the oldest once it has lived
// LifeTime seconds, so it never holds more than one life's worth and destroys none.
class SpriteEmitter : public BaseBehaviour, public Engine::NamedMethods {
public:
    Engine::Ref<Engine::Sprite> Sprite;
    Engine::Color StartColor = Engine::Color::White();
    int SpriteSortOrder = 0;
    Engine::Vector3 EmissionShapeSize{};
    float EmissionRate = 1.0f;
    Engine::Vector2 EmissionDirection{};
    float LifeTime = 1.0f;
    bool PreWarm = false;

    SpriteEmitter() = default;
    SpriteEmitter(const SpriteEmitter&) = default;

    void Emit();
    void EmitAtPosition(const Engine::Vector3& offset);
    bool CallMethod(std::string_view method, const Engine::MethodArgument& argument) override;

    const std::vector<Engine::Ref<Engine::Transform>>& Pool() const { return pool; }

protected:
    void Start() override;
    void Update() override;

private:
    // A rate of 0 (or not a number) emits nothing: it would prewarm for ever and repeat every frame.
    bool CanEmit() const { return EmissionRate > 0.0f && EmissionRate < 1e30f; }
    void Place(Engine::Transform& sprite, const Engine::Vector3& offset) const;

    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::Transform>>> pool;
};
