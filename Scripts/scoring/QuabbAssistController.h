#pragma once

#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"

namespace Quabb {

class Platform;

// The form assist a player unlocks for a map: once the highlight is on, it announces the form
// the next platform needs when the character comes within one unit of the end of its platform,
// and takes the hint away when the character reaches a platform.
class QuabbAssistController : public IHighlightChangedListener,
                              public IOnPlayerPositionChangedListener,
                              public IOnCurrentPlatformIndexChangedListener,
                              public IWallDestroyedListener {
public:
    // How far before the end of its platform the character gets the hint.
    static constexpr float HintDistance = 1.0f;

    // The running game's controller, made on first use and freed with the game.
    static QuabbAssistController& Instance();

    Engine::Ref<Platform> currentPlatform;
    Engine::Ref<Platform> nextPlatform;
    float prevX = 0.0f;
    float destinationX = 0.0f;
    int currentPlatformIndex = 0;

    void Initialize();
    // Stops listening to every event it may hold.
    void Release();

    void OnHighlightChanged(bool canHighlight) override;
    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnCurrentPlatformIndexChanged(int index) override;
    void OnWallDestroyed() override;

private:
    struct Held;
    QuabbAssistController() = default;
    void StopFollowing();
    void AnnounceNext();
};

} // namespace Quabb
