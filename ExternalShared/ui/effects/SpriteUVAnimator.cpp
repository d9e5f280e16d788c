#include "ExternalShared/ui/effects/SpriteUVAnimator.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"

void SpriteUVAnimator::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    spriteRenderer = map.Remap(spriteRenderer);
}

void SpriteUVAnimator::Awake() {
    if (spriteRenderer.Get() == nullptr) spriteRenderer = GetComponent<Engine::SpriteDrawer>();
}

void SpriteUVAnimator::Prepare() {
    uvcount = LoopingIndex(static_cast<int>(Sprites.size()));
    frameTime = Sprites.empty() ? 0.0f : Speed / static_cast<float>(Sprites.size());
}

void SpriteUVAnimator::Start() { Prepare(); }

void SpriteUVAnimator::OnEnable() {
    // The first enabling comes before Start: the frame count is taken here too, so the first
    // frame is shown for a single frame and then the timing holds.
    if (!HasStarted()) Prepare();
    StopRoutine(running);
    running = StartRoutine(Timing());
}

void SpriteUVAnimator::OnDisable() { StopRoutine(running); }

Engine::Routine SpriteUVAnimator::Timing() {
    // No frames (or no time for them) leaves the drawer as it is.
    if (Sprites.empty() || !(frameTime > 0.0f)) co_return;
    while (true) {
        if (Engine::SpriteDrawer* drawer = spriteRenderer.Get()) drawer->SetSprite(Sprites[uvcount].Get());
        float waited = 0.0f;
        while (waited < frameTime) {
            co_await Engine::NextFrame{};
            waited += Engine::Time::DeltaTime();
        }
        uvcount.Next();
    }
}
