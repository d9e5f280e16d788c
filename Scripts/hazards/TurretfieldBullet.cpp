/*
 * Moves a pooled bullet along a straight line and handles what it touches. Fire takes a bullet
 * from the pool and sets its flight, and the caller then calls AfterSpawn so that position events
 * reach it. The flight ends in DespawnSelf, either when its time is up or on a contact whose ray
 * finds a surface.
 */
#include "Scripts/hazards/TurretfieldBullet.h"

#include "Engine/core/Quaternion.h"
#include "Engine/loop/Time.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/Shape2D.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "Scripts/hazards/KillTrigger.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/effects/TurretBulletHitEffect.h"

namespace Quabb {

const Engine::Vector3 TurretfieldBullet::baseRotation(0.0f, 0.0f, 90.0f);

TurretfieldBullet* TurretfieldBullet::Fire(const Engine::Vector3& startPos, const Engine::Vector3& endPos,
                                           float travelTime) {
    auto* bullet = PoolManagement::ObjectPool::Spawn<TurretfieldBullet>(
        TemplatePath, static_cast<Engine::Transform*>(nullptr), startPos,
        Engine::Quaternion::Euler(baseRotation));
    if (bullet == nullptr) return nullptr;
    // A pooled bullet still carries its last flight, so the clock starts again at 0; otherwise it
    // would despawn on its first step.
    bullet->time = 0.0f;
    bullet->travelTime = travelTime;
    bullet->startPos = startPos;
    bullet->endPos = endPos;
    return bullet;
}

void TurretfieldBullet::OnPlayerPositionChanged(const Engine::Vector3&) {
    // Also true for a travel time of 0: the bullet is done before it moves.
    if (time >= travelTime) {
        DespawnSelf();
        return;
    }
    // Placed before the clock advances, so the first step shows it at startPos. With a travel time
    // of 0.1 and frames of 0.04 s it stands at 0, 40 and 80 percent of the way, and the fourth
    // event despawns it.
    cachedTransform().SetPosition(Engine::Vector3::Lerp(startPos, endPos, time / travelTime));
    time += Engine::Time::DeltaTime();
}

void TurretfieldBullet::TriggerEntered(Engine::Shape2D&, Engine::Shape2D& other) {
    // Contacts can still arrive after the bullet has gone back to its pool; they must not despawn
    // it twice.
    if (!IsOut()) return;
    const Engine::Vector3 at = cachedTransform().Position();
    rayCount = static_cast<int>(
        Engine::PhysicsWorld2D::RaycastAll(Engine::Vector2(at.x, at.y + 100.0f), Engine::Vector2(0.0f, -1.0f),
                                           Engine::PhysicsWorld2D::kMaxRayDistance, HitLayerMask, rayInfo));
    if (rayCount == 0) return;
    const Engine::Vector2 point = rayInfo.front().point;
    if (TurretBulletHitEffect* effect = TurretBulletHitEffect::Spawn(Engine::Vector3(point.x, point.y, at.z)))
        effect->AfterSpawn();
    // The contact may be the character's last: the bullet is back in its pool first.
    PlayerController* character = CharacterOf(other);
    DespawnSelf();
    // A bullet-proof form shrugs it off: the matrix decides.
    if (character != nullptr) character->DetectDeadState(PlatformTypes::Turretfield);
}

} // namespace Quabb
