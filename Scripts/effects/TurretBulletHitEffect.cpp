/*
 * Runs a short grow-and-spin effect on a pooled object. AfterSpawn resets what an earlier use left
 * in the timer, scale and spin, and each position event then advances them until the object
 * despawns itself.
 */
#include "Scripts/effects/TurretBulletHitEffect.h"

#include "Engine/core/Math.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"

namespace Quabb {

TurretBulletHitEffect* TurretBulletHitEffect::Spawn(const Engine::Vector3& position) {
    return PoolManagement::ObjectPool::Spawn<TurretBulletHitEffect>(TemplatePath, position);
}

void TurretBulletHitEffect::AfterSpawn() {
    timer = 0.0f;
    isActive = true;
    rotation = Engine::Vector3(0.0f, 0.0f, Engine::Random::Range(MinRotationSpeed, MaxRotationSpeed));
    cachedTransform().SetLocalScale(StartScale);
    AudioManager::PlaySound("Assets/SFX/laser_hit01.wav", cachedTransform().Position());
    ListenToPositions();
}

void TurretBulletHitEffect::OnPlayerPositionChanged(const Engine::Vector3&) {
    const float dt = Engine::Time::DeltaTime();
    timer += dt;
    Engine::Transform& transform = cachedTransform();
    // The factor is the elapsed seconds: with the default values, x and y have grown from 0.5 to
    // 0.75 at 0.25 seconds.
    transform.SetLocalScale(Engine::Vector3::Lerp(StartScale, EndScale, Engine::Math::ClampUnit(timer)));
    // rotation is in degrees per second, so 360 over a 0.02 second frame turns it 7.2 degrees.
    transform.SetLocalRotation(transform.LocalRotation() * Engine::Quaternion::Euler(rotation * dt));
    if (timer / Duration >= 1.0f) {
        isActive = false;
        DespawnSelf();
    }
}

} // namespace Quabb
