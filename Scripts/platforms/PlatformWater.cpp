/*
 * Makes a splash near each end of a water platform as the character passes. The lay-out fills the
 * splash pool if needed, arms the watch and starts listening to positions. One flag tells which
 * splash is due, and the listener is dropped after the second, so another needs a new lay-out.
 */
#include "Scripts/platforms/PlatformWater.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/effects/WaterSplashEffect.h"

namespace Quabb {

void PlatformWater::RemapReferences(const Engine::CloneMap& map) {
    Platform::RemapReferences(map);
    StartSplash = map.Remap(StartSplash);
    EndSplash = map.Remap(EndSplash);
}

void PlatformWater::ResizePlatform() {
    Platform::ResizePlatform();
    // A couple of splashes made before the run, so a splash in the run makes nothing.
    const Engine::SceneObject* splash =
        PoolManagement::ObjectPool::GetGameObject(WaterSplashEffect::TemplatePath);
    if (splash != nullptr) {
        const PoolManagement::SimpleGameObjectPool* pool = PoolManagement::ObjectPool::PoolOf(splash);
        // Filled only when there is no pool or its count is zero, so lay-outs do not keep adding
        // splashes.
        if (pool == nullptr || pool->Count() == 0) PoolManagement::ObjectPool::Precache(splash, 2);
    }
    watchingForFall = true;
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    // Taking the offsets off again gives the plain ends, which the base lay-out must have computed
    // first. With the origin at x = 20 and size 3 they are 20 and 25, so the splashes come past 21
    // and past 24.
    startPosition = StartOfPlatform - StartOfPlatformOffset;
    endPosition = EndOfPlatform - EndOfPlatformOffset;
}

void PlatformWater::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    const float x = newPosition.x;
    if (watchingForFall) {
        if (x > startPosition.x + 1.0f) {
            SplashAt(StartSplash);
            watchingForFall = false;
        }
    } else if (x > endPosition.x - 1.0f) {
        watchingForFall = true;
        EventQueue::OnPlayerPositionChangedListeners().Remove(this);
        SplashAt(EndSplash);
    }
    // Ends the listening even when a single step jumps the whole platform; such an event makes
    // only the first splash.
    if (x > endPosition.x + 1.0f) EventQueue::OnPlayerPositionChangedListeners().Remove(this);
}

void PlatformWater::SimulateStart() { SplashAt(StartSplash); }
void PlatformWater::SimulateEnd() { SplashAt(EndSplash); }

void PlatformWater::SplashAt(const Engine::Ref<Engine::Transform>& where) {
    const Engine::Transform* at = where.Get();
    WaterSplashEffect::Spawn(at != nullptr ? at->Position() : cachedTransform().Position());
}

void PlatformWater::OnDisable() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    Platform::OnDisable();
}

void PlatformWater::OnDestroy() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    Platform::OnDestroy();
}

} // namespace Quabb
