/*
 * Steps through a list of sprites by a repeating call made by name; the first change comes after
 * one Delay, not at once.
 */
#include "ExternalShared/ui/effects/SpriteRotator.h"

#include "Engine/objects/CloneMap.h"

void SpriteRotator::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    SRenderer = map.Remap(SRenderer);
}

void SpriteRotator::Awake() {
    if (!Sprites.empty() && Delay > 0.0f) CallRepeating("ChangeSprite", Delay, Delay);
}

bool SpriteRotator::CallMethod(std::string_view method, const Engine::MethodArgument&) {
    if (method != "ChangeSprite") return false;
    ChangeSprite();
    return true;
}

void SpriteRotator::ChangeSprite() {
    if (Sprites.empty()) return;
    // The list is public and may have shrunk since the last change, so the index is checked before
    // use.
    if (currentIndex >= Sprites.size()) currentIndex = 0;
    if (Engine::SpriteDrawer* drawer = SRenderer.Get()) drawer->SetSprite(Sprites[currentIndex].Get());
    currentIndex = (currentIndex + 1) % Sprites.size();
}
