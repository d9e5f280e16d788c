#include "Scripts/hazards/TurretfieldTurret.h"

#include "Engine/core/Random.h"
#include "Engine/objects/Find.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "Scripts/hazards/TurretfieldBullet.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<TurretfieldTurret>> TurretfieldTurret::CallbackMethods() {
    static const std::array<CallbackMethod<TurretfieldTurret>, 1> methods = {
        CallbackMethod<TurretfieldTurret>(&TurretfieldTurret::Fire, &TurretfieldTurret::FireToken)};
    return methods;
}

void TurretfieldTurret::Awake() {
    WindowedMapObject::Awake();
    // A turret has at most one bullet out (a shot lives a fifth of the time between shots):
    // the pool holds one per turret from the time the turrets are made, so a run clones none.
    if (Engine::Templates::Has(TurretfieldBullet::TemplatePath))
        PoolManagement::ObjectPool::Precache(
            TurretfieldBullet::TemplatePath,
            static_cast<int>(Engine::FindComponents<TurretfieldTurret>().size()));
}

void TurretfieldTurret::OnEnable() {
    WindowedMapObject::OnEnable();
    EventQueue::OnLevelEndedListeners().Add(this);
}

void TurretfieldTurret::OnDisablePartial() {
    WindowedMapObject::OnDisablePartial();
    EventQueue::OnLevelEndedListeners().Remove(this);
}

void TurretfieldTurret::WakeUp() {
    time = Engine::Random::Range(0.2f, 0.5f);
    FireToken.Cancel();
    FireToken = CallbackManager::OnUpdate(this, MID_FIRE, /*unscaled*/ false);
}

// The character stops moving at the finish, and bullets move with it: a turret still shooting
// would hang its bullets in the air for good.
void TurretfieldTurret::OnLevelEnded(int, bool) { Sleep(); }

void TurretfieldTurret::Fire(float dt) {
    EndPosition = internalPosition - Engine::Vector3(0.0f, ShotLength, 0.0f);
    if (time >= FiringFrequency) {
        if (TurretfieldBullet* bullet =
                TurretfieldBullet::Fire(internalPosition, EndPosition, BulletTravelTime))
            bullet->AfterSpawn();
        AudioManager::PlaySound("Assets/SFX/laser.wav", internalPosition);
        time -= FiringFrequency;
    }
    time += dt;
}

} // namespace Quabb
