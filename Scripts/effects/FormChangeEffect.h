#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ClipAnimation.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "ExternalShared/runtime/pools/management/PoolInterfaces.h"

#include <memory>
#include <span>
#include <string_view>

namespace Engine {
class Transform;
}

namespace Quabb {

// The puff on the character when it changes form: a pooled object that plays its animation
// at its parent's origin and, checking once a frame from the frame after the spawn, goes back
// to its pool when the animation is over. The check is a scheduler job, so a form change
// allocates nothing once the pool holds enough puffs.
class FormChangeEffect : public CallbackManagement::CallbackBehaviour<FormChangeEffect, BaseBehaviour>,
                         public IPoolEvents {
public:
    static constexpr std::string_view TemplatePath = "Effects/FormChangeEffect";
    static constexpr int MID_CHECK = 0;

    FormChangeEffect() = default;
    FormChangeEffect(const FormChangeEffect&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Set in the template.
    Engine::Ref<Engine::ClipAnimation> anim;

    // None when the template is missing.
    static FormChangeEffect* Spawn(Engine::Transform* parent);

    CallbackManagement::JobCancellationToken animRun;

    void Reset(const std::shared_ptr<PoolManagement::PooledObjectBase>& po) override { this->po = po; }
    void Free() override {}
    void Check();

    static std::span<const CallbackManagement::CallbackMethod<FormChangeEffect>> CallbackMethods();

private:
    Engine::FreshOnCopy<std::shared_ptr<PoolManagement::PooledObjectBase>> po;
};

} // namespace Quabb
