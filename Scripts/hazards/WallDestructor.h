#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/physics/ContactListener2D.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/events/EventListeners.h"

#include <optional>
#include <span>
#include <vector>

namespace Engine {
class Component;
class SceneObject;
} // namespace Engine

namespace Quabb {

// A breakable wall standing in a gap. A character that touches it in a form the wall lets by
// bursts it: every piece flies off under physics for DestructSimulationDuration seconds and
// then goes back, and any death puts it back at once. Any other form dies against it.
class WallDestructor : public CallbackManagement::CallbackBehaviour<WallDestructor, BaseBehaviour>,
                       public IOnPlayerDiedListener,
                       public Engine::ContactListener2D {
public:
    static constexpr int MID_RESET_TIMER = 0;
    static constexpr float ExplosionForce = 250.0f;
    static constexpr float ExplosionRadius = 5.0f;
    // The layer of flying pieces: they fall through the platforms and out of sight instead
    // of lying on the next platform, where the character would run through them.
    static constexpr int RubbleLayer = 10;

    // One displaced piece as it stood.
    struct ObjectState {
        Engine::Ref<Engine::SceneObject> go;
        Engine::Vector3 pos;
        Engine::Quaternion rotation;
        std::vector<Engine::Ref<Engine::Component>> componentsToRemove;
        // The engine has no static-object flag; kept so a piece is restored as it was.
        bool isStatic = false;
        int layer = 0;
    };

    CallbackManagement::JobCancellationToken ResetTimerToken;
    float DestructSimulationDuration = 2.0f;
    Engine::FreshOnCopy<std::optional<std::vector<ObjectState>>> savedStates;
    Engine::FreshOnCopy<float> elapsedTime;

    WallDestructor() = default;
    WallDestructor(const WallDestructor&) = default;

    bool IsBroken() const { return savedStates.has_value(); }
    // Bursts the wall away from `playerPosition`.
    void DestructWall(const Engine::Vector3& playerPosition);
    // Puts the pieces back as they stood; the wall is whole again.
    void ResetStates(std::vector<ObjectState>& states);

    void OnPlayerDied(const Engine::Vector3& deathPosition, PlatformTypes platform,
                      PlayerForms form) override;
    void TriggerEntered(Engine::Shape2D& own, Engine::Shape2D& other) override;

    static std::span<const CallbackManagement::CallbackMethod<WallDestructor>> CallbackMethods();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    void ResetTimer(float d);
    void Restore();

    // The pieces' records of the last burst, kept with their room for the next one.
    Engine::FreshOnCopy<std::vector<ObjectState>> keptStates_;
};

} // namespace Quabb
