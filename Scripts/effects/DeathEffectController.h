#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ClipAnimation.h"
#include "Engine/render/ParticleEmitter.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/pools/management/PoolInterfaces.h"
#include "Scripts/platforms/PlatformTypes.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Quabb {

// The effect of a death of one kind, from the pooled template of that kind: it plays its
// clips and particles where the character died, lasts AnimationLength seconds of game time
// (the longest clip, else the longest particle system), then runs its finish action once and
// goes back to its pool.
class DeathEffectController : public BaseBehaviour, public IPoolEvents {
public:
    DeathEffectController() = default;
    DeathEffectController(const DeathEffectController&) = default;

    Engine::FreshOnCopy<float> AnimationLength;
    Engine::FreshOnCopy<PlatformTypes, PlatformTypes::None> Kind;

    // The template of each kind's effect; kinds without their own show the standard one.
    static std::string_view TemplateOf(PlatformTypes type);
    // Spawns and starts the effect of `type` at `position`, under `parent` (keeping its world
    // place); the caller reads AnimationLength at once. Without the template the effect is an
    // empty object of no length.
    static DeathEffectController* Spawn(const Engine::Vector3& position, PlatformTypes type,
                                        Engine::Transform* parent, std::function<void()> OnFinish);

    // Ends the effect without its finish action.
    void Cancel();

    void Reset(const std::shared_ptr<PoolManagement::PooledObjectBase>& po) override { this->po = po; }
    void Free() override {}

    float ElapsedTime() const { return elapsedTime; }

protected:
    void Awake() override;

private:
    void Start(Engine::Transform* parent, std::function<void()> finish);
    Engine::Routine Run();
    void End(bool withAction);

    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::ClipAnimation>>> anim;
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::ParticleEmitter>>> ps;
    Engine::FreshOnCopy<std::function<void()>> OnFinish;
    Engine::FreshOnCopy<float> elapsedTime;
    Engine::FreshOnCopy<std::shared_ptr<PoolManagement::PooledObjectBase>> po;
    Engine::FreshOnCopy<Engine::RoutineHandle> running;
};

} // namespace Quabb
