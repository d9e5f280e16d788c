/*
 * Builds the event system singleton from a template made in code: one object with the singleton,
 * the event router and the input module. Start-up registers the template before making the
 * singleton, which is loaded from it.
 */
#include "ExternalShared/ui/input/SharedEventSystem.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/ui/input/SharedInputModule.h"

namespace Vexo::UI {

void SharedEventSystem::EnsureTemplate() {
    if (Engine::Templates::Has(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](Engine::SceneObject& root) {
        SharedEventSystem* system = root.AddComponent<SharedEventSystem>();
        system->Router = root.AddComponent<Engine::EventRouter>();
        root.AddComponent<SharedInputModule>();
    });
}

void SharedEventSystem::Initilize() {
    EnsureTemplate();
    Init();
}

Engine::EventRouter* SharedEventSystem::current() {
    SharedEventSystem* system = Instance();
    return system ? system->Router.Get() : nullptr;
}

// A clone must use the router among its own copied components, so the reference is translated
// through the map.
void SharedEventSystem::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<SharedEventSystem>::RemapReferences(map);
    Router = map.Remap(Router.Get());
}

} // namespace Vexo::UI
