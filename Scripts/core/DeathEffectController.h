#pragma once

#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/core/PlatformTypes.h"

#include <functional>
#include <span>

namespace Engine {
class Transform;
}

namespace Quabb {

// The effect of a death of one kind: an object at the death's place that lasts
// AnimationLength seconds of scaled time, then runs its finish action once and goes.
class DeathEffectController
    : public CallbackManagement::CallbackBehaviour<DeathEffectController, BaseBehaviour> {
public:
    static constexpr int MID_FINISH = 0;
    static constexpr float DefaultLength = 1.0f;

    PlatformTypes Kind = PlatformTypes::None;
    float AnimationLength = DefaultLength;
    CallbackManagement::JobCancellationToken FinishToken;

    // A new effect of `kind` at `position`, under `parent` when given.
    static DeathEffectController* Spawn(PlatformTypes kind, const Engine::Vector3& position,
                                        Engine::Transform* parent, std::function<void()> onFinish);

    // Ends the effect without its finish action.
    void Cancel();

    static std::span<const CallbackManagement::CallbackMethod<DeathEffectController>> CallbackMethods();

private:
    void Finish();

    std::function<void()> onFinish_;
};

} // namespace Quabb
