#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/EventRouter.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"

#include <string_view>

namespace Vexo::UI {

// The one interface event system of the process, made from "EventSystems/EventSystem" (an
// event router and the shared input module) and kept across scene loads.
class SharedEventSystem : public VexoSingleton<SharedEventSystem> {
public:
    static constexpr std::string_view TypeName = "SharedEventSystem";
    static constexpr std::string_view TemplatePath = "EventSystems/EventSystem";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = true, .LoadFromPrefab = true, .PrefabName = TemplatePath};

    SharedEventSystem() = default;
    SharedEventSystem(const SharedEventSystem&) = default;

    // The start-up method (spelled so): makes the singleton.
    static void Initilize();
    // The event router on the singleton's object.
    static Engine::EventRouter* current();
    // Registers the template for the current host unless it exists.
    static void EnsureTemplate();

    Engine::Ref<Engine::EventRouter> Router;

    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vexo::UI
