#pragma once

#include "Engine/core/FreshOnCopy.h"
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
    SpriteUVAnimator(const SpriteUVAnimator&) = default;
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

    Engine::FreshOnCopy<LoopingIndex> uvcount;
    Engine::FreshOnCopy<float> frameTime;
    Engine::FreshOnCopy<Engine::RoutineHandle> running;
};
