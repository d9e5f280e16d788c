/*
 * Plays the effect of a character's death and reports its end. Spawn picks a template by platform
 * kind, takes an instance from the pool or builds a bare one, and hands over to Start, which
 * restarts the clips and particles gathered in Awake and works out the length. Run then counts
 * game time until that length is reached. Both the natural end and Cancel pass through End, which
 * clears the routine, the finish action and the pool handle so that none is used twice.
 */
#include "Scripts/effects/DeathEffectController.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "ExternalShared/runtime/pools/management/PooledObjects.h"

#include <algorithm>
#include <utility>

namespace Quabb {

// The views point at string literals, so they stay valid for as long as the program runs and can
// be kept without a copy.
std::string_view DeathEffectController::TemplateOf(PlatformTypes type) {
    switch (type) {
    case PlatformTypes::Water:
        return "Effects/Death_Effect_Water";
    case PlatformTypes::Ventillator:
    case PlatformTypes::Turretfield:
        return "Effects/Death_Effect_Venti";
    case PlatformTypes::Ice:
        return "Effects/Death_Effect_Ice";
    case PlatformTypes::Minefield:
        return "Effects/Death_Effect_Mine";
    case PlatformTypes::Web:
        return "Effects/Death_Effect_Web";
    case PlatformTypes::Wall:
        return "Effects/Death_Effect_Wall";
    case PlatformTypes::ElectricField:
        return "Effects/Death_Effect_Electric";
    case PlatformTypes::GasField:
        return "Effects/Death_Effect_Gas";
    default:
        return "Effects/Death_Effect_Standard";
    }
}

void DeathEffectController::Awake() {
    BaseBehaviour::Awake();
    for (Engine::ClipAnimation* player : GetComponentsInChildren<Engine::ClipAnimation>(true)) anim.emplace_back(player);
    for (Engine::ParticleEmitter* system : GetComponentsInChildren<Engine::ParticleEmitter>(true)) ps.emplace_back(system);
}

DeathEffectController* DeathEffectController::Spawn(const Engine::Vector3& position, PlatformTypes type,
                                                    Engine::Transform* parent, std::function<void()> OnFinish) {
    auto* effect = PoolManagement::ObjectPool::Spawn<DeathEffectController>(TemplateOf(type), position);
    if (effect == nullptr) {
        // Without its template the death still ends: an effect of no length, on the next frame.
        Engine::SceneObject* object = Engine::SceneObject::Create(std::string(TemplateOf(type)));
        object->GetTransform().SetPosition(position);
        effect = object->AddComponent<DeathEffectController>();
    }
    effect->Kind = type;
    effect->Start(parent, std::move(OnFinish));
    return effect;
}

void DeathEffectController::Start(Engine::Transform* parent, std::function<void()> finish) {
    elapsedTime = 0.0f;
    for (const auto& ref : anim) {
        if (Engine::ClipAnimation* player = ref.Get()) {
            player->Play();
            AnimationLength = std::max(AnimationLength.Value(), player->Clip().length);
        }
    }
    // Particle length matters only when no clip gave one. A reused instance still holds the length
    // found on its earlier run, so this step is then skipped.
    if (AnimationLength <= 0.0f) {
        for (const auto& ref : ps) {
            if (Engine::ParticleEmitter* system = ref.Get())
                AnimationLength = std::max(AnimationLength.Value(), system->duration);
        }
    }
    for (const auto& ref : ps) {
        if (Engine::ParticleEmitter* system = ref.Get()) {
            // An instance from the pool may have played before; stopping first lets the emitter
            // begin anew.
            system->Stop(false, true);
            system->Play(false);
        }
    }
    // Two routines at once would both add to elapsedTime and end the effect early.
    if (running) StopRoutine(running);
    running = StartRoutine(Run());
    GetTransform().SetParent(parent, true);
    OnFinish = std::move(finish);
}

Engine::Routine DeathEffectController::Run() {
    elapsedTime += Engine::Time::DeltaTime();
    // This wait comes before any look at the length, so even an effect of length 0 reaches End a
    // frame later, after Start has stored the finish action. With frames of 0.25 s and a length of
    // 1, End comes after four waits.
    co_await Engine::NextFrame{};
    // Game time: the effect stands still while the game is paused.
    while (elapsedTime < AnimationLength) {
        elapsedTime += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    End(true);
}

void DeathEffectController::Cancel() {
    if (running) StopRoutine(running);
    End(false);
}

void DeathEffectController::End(bool withAction) {
    // When Run got here, its routine is still executing. Emptying the handle keeps a Cancel made
    // from inside the action from stopping it.
    running = {};
    // The action may spawn the character again, which may cancel effects under it.
    std::function<void()> action = std::exchange(OnFinish.Value(), nullptr);
    if (withAction && action) action();
    // Taking the handle out of the field before despawning means a second End cannot return the
    // same object to its pool again.
    if (const std::shared_ptr<PoolManagement::PooledObjectBase> handle = std::exchange(po.Value(), nullptr)) {
        handle->Despawn(true);
    } else if (Owner().ActiveInTree()) {
        // Not from a pool (a test placed it): it simply goes.
        Engine::Destroy(&Owner());
    }
}

} // namespace Quabb
