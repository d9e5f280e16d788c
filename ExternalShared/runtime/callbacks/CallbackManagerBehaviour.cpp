/*
 * Feeds the engine's update, late update and fixed step into the static CallbackManager through
 * one component that survives scene loads. Initialize creates it on demand and DestroyInstance
 * removes it, with HasInstance and s_Instance as their shared record.
 */
#include "ExternalShared/runtime/callbacks/CallbackManagerBehaviour.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace CallbackManagement {

void CallbackManagerBehaviour::Initialize() {
    // A flag left over from a host that is gone does not count.
    if (HasInstance && s_Instance) return;
    // Leaves before any state changes, so a later call with a host can still create the object.
    if (Engine::Host::CurrentOrNull() == nullptr) return;
    HasInstance = true;
    Engine::SceneObject* object = Engine::SceneObject::Create("CallbackManager");
    s_Instance = object->AddComponent<CallbackManagerBehaviour>();
    Engine::Scenes::KeepAcrossLoads(*object);
}

void CallbackManagerBehaviour::DestroyInstance() {
    if (!HasInstance) return;
    HasInstance = false;
    // The local copy lets both members be cleared first, so code run during the destruction
    // already finds no instance.
    Engine::Ref<CallbackManagerBehaviour> instance = s_Instance;
    s_Instance.Reset();
    if (instance) Engine::DestroyNow(&instance->Owner());
}

namespace {
// The comma expression registers the reset during static initialisation; the constant itself just
// holds true.
const bool g_instancePerGame = (FrameworkStatics::AddReset([] {
                                    CallbackManagerBehaviour::HasInstance = false;
                                    CallbackManagerBehaviour::s_Instance.Reset();
                                }),
                                true);
} // namespace

void CallbackManagerBehaviour::Update() { CallbackManager::Update(); }
void CallbackManagerBehaviour::LateUpdate() { CallbackManager::LateUpdate(); }
void CallbackManagerBehaviour::FixedUpdate() { CallbackManager::FixedUpdate(); }

} // namespace CallbackManagement
