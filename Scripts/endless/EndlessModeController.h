#pragma once

#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "Scripts/events/EventListeners.h"

namespace Quabb {

// The score side of an endless run: the distance reached is the score; every death offers it
// to the saved best and, while a player is logged in, posts the saved best to the leaderboard.
class EndlessModeController : public BasicSingleton<EndlessModeController>,
                              public IOnPlayerDiedListener,
                              public IBeforeSceneChangeListener {
public:
    // Listens to deaths and to the scene change, on which it releases itself.
    void Initialize();
    void Release();

    // x rounded to the nearest whole unit, halves to the even one; clamped to the int range.
    static int ConvertToScore(float x);

    void OnPlayerDied(const Engine::Vector3& position, PlatformTypes kind, PlayerForms form) override;
    void OnBeforeSceneChange(int buildIndex) override;

private:
    friend class BasicSingleton<EndlessModeController>;
    EndlessModeController() = default;
};

} // namespace Quabb
