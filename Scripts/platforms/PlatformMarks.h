#pragma once

#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/Platform.h"

namespace Quabb {

// The finish platform: reaching its end finishes the map once per arming; its bubbling sound
// starts 10 units before its start.
class PlatformCPEnd : public Platform, public IOnPlayerPositionChangedListener {
public:
    PlatformCPEnd() = default;
    PlatformCPEnd(const PlatformCPEnd& other) : Platform(other), IOnPlayerPositionChangedListener() {}

    bool hasFired = false;
    bool hasSound = false;
    const AudioPlayHandle& Sound() const { return sound; }

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioPlayHandle sound;
};

// The start checkpoint on the start platform: bubbles from the level start until the
// character has moved on to another platform.
class PlatformCPStart : public BaseBehaviour,
                        public IOnCurrentPlatformIndexChangedListener,
                        public IOnLevelStartedListener {
public:
    const AudioPlayHandle& Sound() const { return sound; }

    void OnCurrentPlatformIndexChanged(int index) override;
    void OnLevelStarted(int levelID) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioPlayHandle sound;
};

} // namespace Quabb
