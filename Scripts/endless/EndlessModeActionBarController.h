#pragma once

#include "Scripts/events/EventListeners.h"
#include "Scripts/scoring/IActionBarController.h"

namespace Quabb {

// Feeds the action bar of an endless run: the forms of the platform the character stands on
// and the three after it.
class EndlessModeActionBarController : public IActionBarController,
                                       public IOnCurrentPlatformIndexChangedListener,
                                       public IOnPlayerSpawnedListener {
public:
    // How many platforms, from the current one on, the bar offers forms for.
    static constexpr int PlatformsAhead = 4;

    static EndlessModeActionBarController& Instance();

    void Initialize() override;
    void Release() override;
    void OnCurrentPlatformIndexChanged(int index) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;

private:
    EndlessModeActionBarController() = default;
    static void AnnounceFrom(int index);
};

} // namespace Quabb
