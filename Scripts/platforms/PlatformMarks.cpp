#include "Scripts/platforms/PlatformMarks.h"

#include "Engine/objects/Transform.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerController.h"

namespace Quabb {

namespace {
constexpr const char* kBubbles = "Assets/SFX/start_platform_bubbles.wav";
}

void PlatformCPEnd::OnEnable() {
    Platform::OnEnable();
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    hasFired = false;
    hasSound = false;
}

void PlatformCPEnd::OnDisable() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    AudioSourceCompExtension::Stop(sound);
    Platform::OnDisable();
}

void PlatformCPEnd::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    if (newPosition.x >= EndOfPlatform.x && !hasFired) {
        hasFired = true;
        if (PlayerController::Initialized()) PlayerController::Instance()->OnFinishReached();
    }
    if (newPosition.x >= StartOfPlatform.x - 10.0f && !hasSound) {
        hasSound = true;
        sound = AudioManager::PlaySound(kBubbles, cachedTransform().Position());
    }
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
    sound = AudioManager::PlaySound(kBubbles, cachedTransform().Position());
}

void PlatformCPStart::OnCurrentPlatformIndexChanged(int index) {
    if (index > 0) AudioSourceCompExtension::Stop(sound);
}

} // namespace Quabb
