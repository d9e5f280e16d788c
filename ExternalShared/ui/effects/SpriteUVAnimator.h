#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/collections/LoopingIndex.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

#include <vector>

// Plays its frames on a sprite drawer, one pass through them every Speed seconds of game time,
// while it is enabled.
class SpriteUVAnimator : public BaseBehaviour {
public:
    std::vector<Engine::Ref<Engine::Sprite>> Sprites;
    float Speed = 1.0f;
    Engine::Ref<Engine::SpriteDrawer> spriteRenderer;

    SpriteUVAnimator() = default;
    SpriteUVAnimator(const SpriteUVAnimator& other)
        : BaseBehaviour(other), Sprites(other.Sprites), Speed(other.Speed),
          spriteRenderer(other.spriteRenderer) {}
    void RemapReferences(const Engine::CloneMap& map) override;

    int CurrentFrame() const { return uvcount; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine Timing();
    void Prepare();

    LoopingIndex uvcount;
    float frameTime = 0.0f;
    Engine::RoutineHandle running;
};
