/*
 * Drives the finish and start platforms from game events. The finish compares each reported
 * position with the ends its lay-out computed, and two flags, cleared on enabling, let the finish
 * and the sound each happen once. The start piece plays its sound from the level start until the
 * platform index rises above 0. Both register on enabling, then unregister and stop their sound on
 * disabling.
 */
#include "Scripts/platforms/PlatformMarks.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerController.h"

namespace Quabb {

namespace {

constexpr const char* kBubbles = "Assets/SFX/start_platform_bubbles.wav";

Engine::Vector3 SoundPosition(const Engine::Ref<Engine::Transform>& at, Engine::Transform& own) {
    if (Engine::Transform* transform = at.Get()) return transform->Position();
    return own.Position();
}

} // namespace

void PlatformCPEnd::RemapReferences(const Engine::CloneMap& map) {
    Platform::RemapReferences(map);
    butt = map.Remap(butt);
    SoundTransform = map.Remap(SoundTransform);
}

void PlatformCPEnd::OnEnable() {
    Platform::OnEnable();
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    hasFired = false;
    hasSound = false;
    // A pooled finish comes back with its button up.
    if (Engine::SpriteDrawer* drawer = butt.Get(); drawer && buttIdle.Get()) drawer->SetSprite(buttIdle.Get());
}

void PlatformCPEnd::OnDisable() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    AudioSourceCompExtension::Stop(sound);
    Platform::OnDisable();
}

void PlatformCPEnd::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    // The flag is set before the player controller is told, so a position event raised during that
    // call cannot finish the map twice.
    if (newPosition.x >= EndOfPlatform.x && !hasFired) {
        hasFired = true;
        if (Engine::SpriteDrawer* drawer = butt.Get()) {
            // The unpressed picture is remembered at the first press only, just before it is
            // replaced; OnEnable needs it to put the button back up.
            if (!buttIdle.Get()) buttIdle = drawer->GetSprite();
            drawer->SetSprite(ButtActive.Get());
        }
        if (PlayerController::Initialized()) PlayerController::Instance()->OnFinishReached();
    }
    // Checked apart from the finish, so one long step can trigger both. With the start at x = 100,
    // the sound begins at x = 90.
    if (newPosition.x >= StartOfPlatform.x - 10.0f && !hasSound) {
        hasSound = true;
        sound = AudioManager::PlaySound(kBubbles, SoundPosition(SoundTransform, cachedTransform()));
    }
}

void PlatformCPStart::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    SoundTransform = map.Remap(SoundTransform);
}

void PlatformCPStart::OnEnable() {
    BaseBehaviour::OnEnable();
    EventQueue::OnLevelStartedListeners().Add(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
}

void PlatformCPStart::OnDisable() {
    EventQueue::OnLevelStartedListeners().Remove(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    AudioSourceCompExtension::Stop(sound);
    BaseBehaviour::OnDisable();
}

void PlatformCPStart::OnLevelStarted(int) {
    sound = AudioManager::PlaySound(kBubbles, SoundPosition(SoundTransform, cachedTransform()));
}

void PlatformCPStart::OnCurrentPlatformIndexChanged(int index) {
    if (index > 0) AudioSourceCompExtension::Stop(sound);
}

} // namespace Quabb
