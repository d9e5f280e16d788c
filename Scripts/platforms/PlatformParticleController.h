#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ParticleEmitter.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/ActivityWindow.h"
#include "Scripts/platforms/Platform.h"

#include <vector>

namespace Quabb {

// Decoration particles of a platform that emit only while the character is near: emission
// starts when the character crosses the left edge of the activity window around this object
// and stops when it crosses the right edge. Armed by the platform's lay-out, re-armed by
// every spawn.
class PlatformParticleController : public BaseBehaviour,
                                   public IOnPlayerPositionChangedListener,
                                   public IOnPlayerSpawnedListener,
                                   public IOnMapLoadProgressListener,
                                   public IPlatformResizeListener {
public:
    PlatformParticleController() = default;
    // A copy takes its own systems once it is in a map.
    PlatformParticleController(const PlatformParticleController&) = default;

    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::ParticleEmitter>>> ps;
    Engine::FreshOnCopy<bool> isRunning;

    // Takes every particle system under this object, inactive ones included (the endless
    // generator calls it for each platform it places).
    void TakeParticleSystems();
    // Switches the emission of every system on or off.
    void SetEmission(bool on);
    const ActivityWindow& Window() const { return window; }

    void OnPlatformResized() override;
    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;
    void OnMapLoadStarted() override {}
    // The map's systems are in place: take them, all quiet until the character comes.
    void OnMapLoadFinished() override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    ActivityWindow window;
    Engine::FreshOnCopy<std::vector<Engine::ParticleEmitter*>> scratch;
};

} // namespace Quabb
