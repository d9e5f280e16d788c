#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Scripts/platforms/PositionDrivenPoolable.h"

#include <string_view>

namespace Quabb {

// The spark where a bullet struck: it grows from StartScale towards EndScale (over one second,
// whatever Duration is), spins, and goes back to its pool after Duration. It advances with the
// character's position events.
class TurretBulletHitEffect : public PositionDrivenPoolable {
public:
    static constexpr std::string_view TemplatePath = "Effects/TurretBulletHitEffect";

    Engine::Vector3 StartScale{0.5f, 0.5f, 1.0f};
    Engine::Vector3 EndScale{1.5f, 1.5f, 1.0f};
    float MinRotationSpeed = 180.0f;
    float MaxRotationSpeed = 540.0f;
    float Duration = 0.25f;
    Engine::FreshOnCopy<float> timer;
    Engine::FreshOnCopy<bool> isActive;
    Engine::FreshOnCopy<Engine::Vector3> rotation;

    TurretBulletHitEffect() = default;
    TurretBulletHitEffect(const TurretBulletHitEffect&) = default;

    // A pooled effect at `position`; none when the template is missing.
    static TurretBulletHitEffect* Spawn(const Engine::Vector3& position);
    // Starts it: the spin, the hit sound, the steps.
    void AfterSpawn();

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
};

} // namespace Quabb
