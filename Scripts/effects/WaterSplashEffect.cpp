/*
 * Asks the pool for a splash with a fixed rotation and passes the result, which can be null, to
 * the caller.
 */
#include "Scripts/effects/WaterSplashEffect.h"

#include "Engine/core/Quaternion.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"

namespace Quabb {

WaterSplashEffect* WaterSplashEffect::Spawn(const Engine::Vector3& position) {
    return PoolManagement::ObjectPool::Spawn<WaterSplashEffect>(
        TemplatePath, nullptr, position, Engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
}

} // namespace Quabb
