#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/Platform.h"

namespace Engine {
class Sprite;
class SpriteDrawer;
class Transform;
} // namespace Engine

namespace Quabb {

// The finish platform: reaching its end finishes the map once per arming and presses its
// button; its bubbling sound starts 10 units before its start.
class PlatformCPEnd : public Platform, public IOnPlayerPositionChangedListener {
public:
    PlatformCPEnd() = default;
    PlatformCPEnd(const PlatformCPEnd&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // The finish button, its pressed picture, and where the sound plays (the platform itself
    // when unset).
    Engine::Ref<Engine::SpriteDrawer> butt;
    Engine::Ref<Engine::Sprite> ButtActive;
    Engine::Ref<Engine::Transform> SoundTransform;
    bool active = true;
    Engine::FreshOnCopy<bool> hasFired;
    Engine::FreshOnCopy<bool> hasSound;
    const AudioPlayHandle& Sound() const { return sound; }

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::FreshOnCopy<AudioPlayHandle> sound;
    // The button's picture before it is pressed, shown again when the platform is re-armed.
    Engine::Ref<Engine::Sprite> buttIdle;
};

// The start checkpoint on the start platform: bubbles from the level start until the
// character has moved on to another platform.
class PlatformCPStart : public BaseBehaviour,
                        public IOnCurrentPlatformIndexChangedListener,
                        public IOnLevelStartedListener {
public:
    PlatformCPStart() = default;
    PlatformCPStart(const PlatformCPStart&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Where the sound plays (the object itself when unset).
    Engine::Ref<Engine::Transform> SoundTransform;
    const AudioPlayHandle& Sound() const { return sound; }

    void OnCurrentPlatformIndexChanged(int index) override;
    void OnLevelStarted(int levelID) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::FreshOnCopy<AudioPlayHandle> sound;
};

} // namespace Quabb
