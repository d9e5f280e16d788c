#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/ParticleEmitter.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>
#include <string_view>

namespace Quabb {

// The sparkle on the action bar when a form button changes: shown for two seconds (a new
// start within them starts the two seconds again), then the particles stop and it hides.
class FormGUIChangeEffect
    : public CallbackManagement::CallbackBehaviour<FormGUIChangeEffect, VexoSingleton<FormGUIChangeEffect>> {
public:
    static constexpr std::string_view TypeName = "FormGUIChangeEffect";
    static constexpr std::string_view TemplatePath = "Other/FormGUIChangeEffect";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};
    static constexpr float Duration = 2.0f;
    static constexpr int MID_STOP_ANIMATION = 0;
    static constexpr int MID_HIDE = 1;

    FormGUIChangeEffect() = default;
    FormGUIChangeEffect(const FormGUIChangeEffect&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Set in the template.
    Engine::Ref<Engine::ParticleEmitter> PS;
    CallbackManagement::JobCancellationToken StopAnimationToken;
    CallbackManagement::JobCancellationToken HideToken;

    void StartAnimation();
    void StopAnimation();
    void Hide();

    static std::span<const CallbackManagement::CallbackMethod<FormGUIChangeEffect>> CallbackMethods();
};

} // namespace Quabb
