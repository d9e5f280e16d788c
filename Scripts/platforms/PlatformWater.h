#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/Platform.h"

namespace Engine {
class CloneMap;
class Transform;
} // namespace Engine

namespace Quabb {

// A water platform: a splash as the character enters the water and another as it leaves,
// once per lay-out.
class PlatformWater : public Platform, public IOnPlayerPositionChangedListener {
public:
    PlatformWater() = default;
    PlatformWater(const PlatformWater&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    Engine::FreshOnCopy<bool> watchingForFall;
    // Where the two splashes rise; set in the template.
    Engine::Ref<Engine::Transform> StartSplash;
    Engine::Ref<Engine::Transform> EndSplash;
    Engine::FreshOnCopy<Engine::Vector3> startPosition;
    Engine::FreshOnCopy<Engine::Vector3> endPosition;

    void ResizePlatform() override;
    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;

    // Splashes by hand, to look at them.
    void SimulateStart();
    void SimulateEnd();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SplashAt(const Engine::Ref<Engine::Transform>& where);
};

} // namespace Quabb
