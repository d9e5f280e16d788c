#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ParticleEmitter.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/ActivityWindow.h"
#include "Scripts/platforms/Platform.h"

#include <span>
#include <vector>

namespace Quabb {

// The lightning of an electric platform: while the character is within the platform's
// activity window its bolts light up two at a time at random intervals of up to 0.3 s and
// stay lit; all go out once the character is past the window.
class LightningParticleController
    : public CallbackManagement::CallbackBehaviour<LightningParticleController, BaseBehaviour>,
      public IOnPlayerPositionChangedListener,
      public IOnPlayerSpawnedListener,
      public IOnMapLoadProgressListener,
      public IPlatformResizeListener {
public:
    static constexpr int MID_UPDATE_EFFECT = 0;
    static constexpr float MIN_DELAY = 0.0f;
    static constexpr float MAX_DELAY = 0.3f;

    CallbackManagement::JobCancellationToken UpdateEffectToken;

    LightningParticleController() = default;
    LightningParticleController(const LightningParticleController&) = default;

    void OnPlatformResized() override;
    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;
    void OnMapLoadStarted() override {}
    void OnMapLoadFinished() override;
    void UpdateEffect(float time);

    const std::vector<Engine::Ref<Engine::ParticleEmitter>>& Systems() const { return ps; }
    // Collects the systems now (a platform made outside a map load).
    void CollectSystems();

    static std::span<const CallbackManagement::CallbackMethod<LightningParticleController>> CallbackMethods();

protected:
    void OnEnable() override;
    void OnDestroyPartial() override;

private:
    void SetEmission(bool on);

    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::ParticleEmitter>>> ps;
    Engine::FreshOnCopy<ActivityWindow> window;
    Engine::FreshOnCopy<float> currentDelay;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, -1>> currentMaxDelay;
    Engine::FreshOnCopy<int> arrayIndex;
};

} // namespace Quabb
