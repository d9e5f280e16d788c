#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Scripts/platforms/WindowedMapObject.h"

#include <span>

namespace Quabb {

// A turret over a turret field: while the character is inside its activity window it shoots a
// bullet straight down every half second, the first one 0 to 0.3 s after the character came in.
class TurretfieldTurret : public WindowedMapObject<TurretfieldTurret>, public IOnLevelEndedListener {
public:
    static constexpr int MID_FIRE = 0;
    static constexpr float FiringFrequency = 0.5f;
    static constexpr float BulletTravelTime = 0.1f;
    // How far below the turret a bullet flies.
    static constexpr float ShotLength = 2.25f;

    CallbackManagement::JobCancellationToken FireToken;
    // Seconds towards the next shot; a shot is due at FiringFrequency.
    float time = 0.0f;
    Engine::Vector3 EndPosition;

    TurretfieldTurret() = default;
    TurretfieldTurret(const TurretfieldTurret&) = default;

    void WakeUp();
    void Sleep() { FireToken.Cancel(); }
    void OnLevelEnded(int levelID, bool completed) override;

    static std::span<const CallbackManagement::CallbackMethod<TurretfieldTurret>> CallbackMethods();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    void Fire(float dt);
};

} // namespace Quabb
